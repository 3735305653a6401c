#pragma once
// The return forms (purchase return, customer return): the document-form shape with a remark box, the whole
// return of a stored document, and a second tab listing the stored returns of a date range with the lines of
// the chosen one, reprinted from there.
#include "documents/documentform.h"
#include "documents/documentsearch.h"

#include <functional>
#include <memory>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace kelb {

// How a whole-document return reaches its return form.
enum class WholeReturnMode {
    Fill = 1, // the return form is open and its 整单退货 opened the document query: fill that form
    Open =
        2, // from the document query of the main window or the partner's account window: prepare and show it
};

} // namespace kelb

namespace kelb::documents {

// What differs between the return forms beyond the document-form kind.
struct ReturnFormKind {
    DocumentFormKind form;
    DocumentKind saved = DocumentKind::PurchaseReturn;
    QString entryTab;          // "采购退货"
    QString searchCaption;     // "供货商/单据号："
    QString listPartnerColumn; // the partner's column in the return list: "供货商名称"
    QString sourceKind;        // 业务类型 of the documents returned whole: "采购进货"
    QString queryName;         // the document query the whole return picks from: "采购单据查询"
    // The whole return's difference question (AskPaymentDifference).
    QString differenceLabel, debtCaption, discountCaption;
    QList<std::pair<int, int>> listWidths; // the return list's grid
    bool listsRecentOnOpening = false;     // the main-window opening lists the last 30 days at once
    // 修改商品 refuses an empty warehouse box (the purchase return's goods leave from it); the customer
    // return's line dialog opens with an empty warehouse and keeps the line's batch and expiry.
    bool changeNeedsWarehouse = true;
};

class ReturnForm : public DocumentForm {
    Q_OBJECT
public:
    QLineEdit* Edit2; // 备注

    // Tab "退货查询".
    QPushButton* SpeedButton2; // 高级查询
    QPushButton* SpeedButton3; // 查看单据
    QPushButton* SpeedButton4; // 退出
    ui::DateEdit* DateEdit2;   // from
    ui::DateEdit* DateEdit3;   // to
    QLineEdit* Edit3;          // partner/number search
    QPushButton* BitBtn5;      // 查询
    QGroupBox* GroupBox2;      // 退货单据列表
    ui::DataGrid* DBGrid2;     // the stored returns
    QLabel* Label18;           // the chosen return
    ui::DataGrid* DBGrid3;     // its lines (ADOQ_djmxdjh3)

    const ReturnFormKind& returnKind() const { return m_returnKind; }

    // The opening from the main window (the gate is the caller's): entry tab reset, the list of the last 30
    // days, no source document.
    void prepare();
    // Fills the boxes and the work table from the stored document (the whole return); `opening` also resets
    // the date, the number preview and the list tab, as the opening through the whole return does.
    void fillFromSource(const QString& number, bool opening);

    // Handlers, as the buttons run them.
    void addGoods();      // 添加退货商品
    void wholeReturn();   // 整单退货
    void changeLine();    // 修改商品
    void saveReturn();    // 保存
    void queryReturns();  // 查询
    void showReturn();    // a click on the list
    void searchReturns(); // 高级查询
    void viewReturn();    // 查看单据

    DocumentListView listView();

protected:
    ReturnForm(ReturnFormKind kind, db::Dataset& list, QWidget* parent);

    // The document returned whole; the save marks it returned. The form's public field.
    virtual QString& sourceNumber() = 0;
    // The kind's dialogs and the document query of the whole return.
    virtual void openAddGoods(const QString& warehouse) = 0;
    virtual void openLineChange(const QString& warehouse) = 0;
    virtual void openSourceQuery() = 0;
    virtual bool isSourceQueryShown() const = 0;
    virtual void openSearch() = 0;

    QLineEdit* remarkBox() const override { return Edit2; }
    void saveOnExit() override;
    void closeDatasets() override;

private:
    void buildListTab();
    void writeReturn(bool onExit);
    void resetListTab(bool listRecent);

    ReturnFormKind m_returnKind;
    db::Dataset& m_list;
};

// The whole-return steps both sides share, for the stored document `number` of the kind the form returns:
// open mode applies the form's gate first; a document already returned whole, or pending, is refused with its
// message (ui::Abort); an unknown number or another kind ends silently (false). A return form of that kind
// already on screen (`shown`) is filled, never shown a second time, and refuses while it holds lines; fill
// mode without one ends (false); open mode prepares a new form with `makeForm` and shows it modally.
// True when a return form now holds the document.
bool StartWholeReturnOf(const QString& number, bool openMode, const QString& gate, const QString& sourceKind,
                        ReturnForm* shown, const std::function<std::unique_ptr<ReturnForm>()>& makeForm);

} // namespace kelb::documents
