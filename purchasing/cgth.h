#pragma once
// "采购退货": the purchase return being entered and saved, the list of stored returns, and the whole return
// of a stored purchase.
#include "purchasing/cgthgjcx.h"
#include "purchasing/documentform.h"

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace kelb {

class TcgthForm : public purchasing::DocumentForm {
    Q_OBJECT
public:
    explicit TcgthForm(QWidget* parent = nullptr);
    ~TcgthForm() override;

    // The purchase being returned whole; its save marks it returned (退货 = 1). Empty for an ordinary return.
    QString SourcePurchaseNo;

    QLineEdit* Edit2; // 备注

    // Tab "退货查询".
    QPushButton* SpeedButton2; // 高级查询
    QPushButton* SpeedButton3; // 查看单据
    QPushButton* SpeedButton4; // 退出
    ui::DateEdit* DateEdit2;   // from
    ui::DateEdit* DateEdit3;   // to
    QLineEdit* Edit3;          // 供货商/单据号
    QPushButton* BitBtn5;      // 查询
    QGroupBox* GroupBox2;      // 退货单据列表
    ui::DataGrid* DBGrid2;     // the returns (ADOQ_thd)
    QLabel* Label18;           // the chosen return
    ui::DataGrid* DBGrid3;     // its lines (ADOQ_djmxdjh3)

    // The opening of "药品进货退货" (the gate is the caller's).
    void prepare();
    // Fills the boxes and the work table from a stored purchase (the whole return); `opening` also resets the
    // date, the number preview and the list tab, as the form's opening does.
    void fillFromPurchase(const QString& number, bool opening);

    // Handlers, as the buttons run them.
    void addGoods();      // 添加退货商品
    void wholeReturn();   // 整单退货
    void changeLine();    // 修改商品
    void saveReturn();    // 保存
    void queryReturns();  // 查询
    void showReturn();    // a click on the list
    void searchReturns(); // 高级查询
    void viewReturn();    // 查看单据

    // The return form on screen, if any (the whole return's fill mode writes into it).
    static TcgthForm* shown();

protected:
    QLineEdit* remarkBox() const override { return Edit2; }
    void saveOnExit() override;
    void closeDatasets() override;
    void showEvent(QShowEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    void buildListTab();
    void writeReturn(bool onExit);
    void resetListTab();
    DocumentListView listView();
};

// Prepares the purchase-return form and shows it modally.
void OpenPurchaseReturnForm();

enum class WholeReturnMode {
    Fill = 1, // the return form is open and its 整单退货 opened the purchase query: fill that form
    Open =
        2, // from the purchase query of the main window or the supplier account window: prepare and show it
};

// Fills the purchase-return form with the supplier, warehouse, handler, remark, amounts and lines of the
// stored purchase purchaseNo, and remembers the number so that the return's save marks the purchase returned.
// Open mode first applies the gate "药品进货退货" and then shows the form modally (a return form already on
// screen is filled instead, never shown again). A pending or already returned purchase is refused with its
// message; an unknown number ends silently. Returns true when the return form now holds the purchase (a
// fill-mode caller then closes itself). Refusals throw ui::Abort after their message.
bool StartWholeReturn(const QString& purchaseNo, WholeReturnMode mode);

} // namespace kelb
