#pragma once
// "库存调拨": a new transfer between two warehouses is entered in 临时借货单 and saved into 调拨单 and
// 调拨单明细 with its stock moved batch by batch; the second tab lists the stored transfers of a date range
// with the lines of the chosen one, narrows the list and prints a stored transfer.
#include "inventory/lltlreport.h"
#include "platform/db/dataset.h"

#include <QDialog>
#include <optional>

class QComboBox;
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
class TkcdbxgspForm;
class TkcdbzjspForm;

// The advanced query of the transfer list: out warehouse, in warehouse and handler, each "all" on its first
// entry. It only collects; the transfer form applies filter().
class TlltlgjcxForm : public QDialog {
    Q_OBJECT
public:
    explicit TlltlgjcxForm(QWidget* parent = nullptr);

    QComboBox* ComboBox1; // 领出仓库
    QComboBox* ComboBox2; // 领入仓库
    QComboBox* ComboBox3; // 经办人
    QPushButton* BitBtn1; // 确定
    QPushButton* BitBtn2; // 取消

    // The tests of the boxes that do not show their first entry, joined; nothing when all do.
    std::optional<db::Filter> filter() const;
};

class TkcdbForm : public QDialog {
    Q_OBJECT
public:
    explicit TkcdbForm(QWidget* parent = nullptr);
    ~TkcdbForm() override;

    QTabWidget* PageControl1;
    // Tab "库存调拨单".
    QLabel* Label2;       // 单号：
    QComboBox* ComboBox1; // 调出仓库
    QComboBox* ComboBox2; // 调入仓库
    ui::DateEdit* DateEdit1;
    QPushButton* BitBtn1;       // 添加商品
    QPushButton* SpeedButton8;  // 修改商品
    QPushButton* SpeedButton9;  // 删除商品
    QPushButton* SpeedButton10; // 打印单据
    ui::DataGrid* DBGrid1;
    QComboBox* ComboBox3; // 经办人
    QLineEdit* Edit1;     // 备注
    QPushButton* BitBtn3; // 保存
    QPushButton* BitBtn4; // 退出
    // Tab "库存调拨情况".
    QPushButton* SpeedButton2; // 高级查询
    QPushButton* SpeedButton3; // 查看单据
    QPushButton* SpeedButton4; // 退出
    ui::DateEdit* DateEdit2;
    ui::DateEdit* DateEdit3;
    QPushButton* BitBtn2; // 查询
    ui::DataGrid* DBGrid2;
    QLabel* Label9;
    ui::DataGrid* DBGrid3;

    db::Dataset ADODS_tmpjhd;
    db::Dataset ADOQ_dbd;
    db::Dataset ADOQ_dbdmxQ;
    db::Dataset ADOQ_dbdmxxx;

    TkcdbxgspForm* lineForm;
    TkcdbzjspForm* addForm;
    TlltlgjcxForm* queryForm;
    TbcxwForm* saveQuestion;
    TlltlreportForm report;

    // The opener's preparation: a new, empty transfer dated today and the list of the last 30 days.
    void prepare();

protected:
    void done(int result) override;

private:
    void showNumber();
    void reopenLines();
    void lockWarehouses();
    void openList();
    void showLinesOf(const QString& number);
    void showFirstLines();
    void addGoods();
    void editLine();
    void deleteLine();
    void printEntered();
    void printStored();
    void advancedQuery();
    // Runs the checks and the question, then saves; returns false when the operator cancelled.
    void save(bool leaving);
    void leave();
};

// The opener of "药品库存调拨" (after the permission gate).
void OpenTransferForm();

} // namespace kelb
