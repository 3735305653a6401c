#pragma once
// "商品报损/报溢": a loss (stock written off) or surplus (stock taken up) document of one warehouse is
// entered in 临时报损单 and saved with every line posted at the goods' cost price; the second tab lists the
// saved documents of one kind in a date range, filters them by warehouse and handler and prints one.
#include "inventory/bsbyreport.h"
#include "inventory/stockdocs.h"
#include "platform/db/dataset.h"

#include <QDialog>
#include <optional>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace kelb::ui {
class DataGrid;
class DateEdit;
} // namespace kelb::ui

namespace kelb {

class TbcxwForm;
class TbsbyxgspForm;
class TbsbyzjspForm;

// The query of the loss or surplus list by warehouse and handler. It only collects; the form applies
// filter() to the list SearchTarget names (1 loss, 2 surplus, 0 none).
class TbsbygjcxForm : public QDialog {
    Q_OBJECT
public:
    explicit TbsbygjcxForm(QWidget* parent = nullptr);

    int SearchTarget = 0;
    QComboBox* ComboBox1; // 仓库名称
    QComboBox* ComboBox2; // 经办人
    QPushButton* BitBtn1; // 确定
    QPushButton* BitBtn2; // 取消

    std::optional<db::Filter> filter() const;
};

class TbsbyForm : public QDialog {
    Q_OBJECT
public:
    explicit TbsbyForm(QWidget* parent = nullptr);
    ~TbsbyForm() override;

    QTabWidget* PageControl1;
    // Tab "报损/报溢".
    QLabel* Label1;       // heading
    QComboBox* ComboBox1; // kind: 商品报损, 商品报溢
    QComboBox* ComboBox2; // 仓库名称
    QLabel* Label5;       // date caption
    ui::DateEdit* DateEdit1;
    QLabel* Label2;             // 单号：
    QPushButton* BitBtn1;       // 添加商品
    QPushButton* SpeedButton8;  // 修改商品
    QPushButton* SpeedButton9;  // 删除商品
    QPushButton* SpeedButton10; // 打印单据
    ui::DataGrid* DBGrid1;
    QComboBox* ComboBox3; // 经办人
    QLineEdit* Edit1;     // 备注
    QPushButton* BitBtn3; // 保存
    QPushButton* BitBtn4; // 退出
    // Tab "报损/报溢查询".
    QPushButton* SpeedButton2; // 高级查询
    QPushButton* SpeedButton3; // 查看单据
    QPushButton* SpeedButton4; // 退出
    QLabel* Label10;           // range caption
    ui::DateEdit* DateEdit2;
    ui::DateEdit* DateEdit3;
    QComboBox* ComboBox4; // list kind
    QPushButton* BitBtn2; // 查询
    QGroupBox* GroupBox1;
    ui::DataGrid* DBGrid2;
    QLabel* Label9;
    ui::DataGrid* DBGrid3;

    db::Dataset ADODS_tmpbsd;
    db::Dataset ADOQ_bsd;
    db::Dataset ADOQ_byd;
    db::Dataset ADOQ_bsdmxQ;
    db::Dataset ADOQ_bydmxQ;
    db::Dataset ADOQ_bsdmxxx;
    db::Dataset ADOQ_bydmxxx;

    TbsbyxgspForm* lineForm;
    TbsbyzjspForm* addForm;
    TbsbygjcxForm* queryForm;
    TbcxwForm* saveQuestion;
    TbsbyreportForm report;

    // The kind chosen in the kind box, and in the list-kind box.
    inventory::LossKind kind() const;
    inventory::LossKind listKind() const;

    // The opener's preparation: a new loss document dated today and the loss list of the last 30 days.
    void prepare();

protected:
    void done(int result) override;

private:
    db::Dataset& list(inventory::LossKind k) { return k == inventory::LossKind::Loss ? ADOQ_bsd : ADOQ_byd; }
    db::Dataset& lines(inventory::LossKind k) {
        return k == inventory::LossKind::Loss ? ADOQ_bsdmxQ : ADOQ_bydmxQ;
    }
    void kindChanged();
    void listKindChanged();
    void showNumber();
    void reopenLines();
    void lockWarehouse();
    void query();
    void showLinesOf(inventory::LossKind k, const QString& number);
    void showFirstLines();
    void rowClicked(int row);
    void addGoods();
    void editLine();
    void printEntered();
    void printStored();
    void advancedQuery();
    void save(bool leaving);
    void leave();
};

// The opener of "药品报损报溢" (after the permission gate).
void OpenLossSurplusForm();

} // namespace kelb
