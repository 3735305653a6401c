#pragma once
// "库存盘点": counting the batches of one warehouse into a stored stocktaking ("待应用"), continuing,
// deleting and printing stored ones, and the correction of the stock to a count ("修正库存").
#include "inventory/kcpdreport.h"

#include <QDialog>
#include <memory>

class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;

namespace kelb::ui {
class DataGrid;
class DateEdit;
} // namespace kelb::ui
namespace kelb::inventory {
class StocktakingData;
}

namespace kelb {

class TpdspslForm;
class TpypkForm;
class TlspdcxForm;

class TsppdForm : public QDialog {
    Q_OBJECT
public:
    explicit TsppdForm(QWidget* parent = nullptr);
    ~TsppdForm() override;

    // True while the entry tab holds a new stocktaking (numbered when saved); false while it continues a
    // stored one.
    bool IsNewStocktaking = false;

    QTabWidget* PageControl1;
    QWidget* TabSheet1; // 库存盘点输入
    QWidget* TabSheet2; // 已盘商品查询

    // Entry tab.
    QLabel* LabelNumber;     // 盘点单号
    QComboBox* ComboBox1;    // 盘点仓库
    ui::DateEdit* DateEdit1; // 盘点日期
    QLabel* LabelOperator;
    QLineEdit* Edit1; // 备注
    QLineEdit* Edit2; // 商品信息 (search)
    QLabel* LabelHint;
    QGroupBox* GroupBox1; // 库存商品
    ui::DataGrid* DBGrid1;
    QGroupBox* GroupBox2; // 已盘点商品
    ui::DataGrid* DBGrid2;
    QPushButton* BitBtn1; // 确定
    QPushButton* BitBtn2; // 修改
    QPushButton* BitBtn3; // 删除
    QPushButton* BitBtn4; // 保存
    QPushButton* BitBtn5; // 退出

    // Query tab.
    QRadioButton* RadioButton1; // 所有盘点单
    QRadioButton* RadioButton2; // 已应用盘点单
    QRadioButton* RadioButton3; // 待应用盘点单
    QPushButton* BitBtn6;       // 修正库存
    QPushButton* BitBtn7;       // 继续盘点
    QPushButton* BitBtn8;       // 删除
    QPushButton* BitBtn9;       // 退出
    QPushButton* BitBtn10;      // 打印盘点单
    QPushButton* BitBtn11;      // 显示未盘商品
    QPushButton* BitBtn12;      // 历史盘点查询
    ui::DataGrid* DBGrid3;
    ui::DataGrid* DBGrid4;
    QLabel* LabelShownNumber;
    QLabel* LabelShownWarehouse;

    TpdspslForm* countForm;
    TpypkForm* uncountedForm;
    TlspdcxForm* historyForm;
    TkcpdreportForm report;

    inventory::StocktakingData& data() const { return *m_data; }

    // The opener's preparation (everything but the permission gate and the showing).
    void prepare();

protected:
    void done(int result) override;

private:
    void layoutBatchList();
    void layoutCountedList();
    void layoutStocktakingList();
    void layoutLineList();
    void openBatchList(const QString& warehouse);
    void openCountedList();
    void showPreviewNumber();
    void setBoxesLocked(bool locked);
    void showLines(const QString& number, const QString& warehouse);
    void showCurrentStocktaking();
    void resetEntryTab();
    bool stocktakingListHasRows() const;

    void chooseWarehouse();
    void search();
    void countBatch();
    void changeCount();
    void removeCounted();
    void save();
    void continueCount();
    void deleteStocktaking();
    void correct();
    void print();
    void filterList();
    void showUncounted();
    void openHistory();

    std::unique_ptr<inventory::StocktakingData> m_data;
};

// The opener of "药品库存盘点" (after the permission gate): prepares the window and shows it modally.
void OpenStocktaking();

} // namespace kelb
