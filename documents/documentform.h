#pragma once
// The shape of the goods-document forms (purchase, purchase return, and the sales forms after them): a first
// tab where one document is entered in the work table 临时单据 with its partner, warehouse, date, handler and
// the two amount boxes, saved, printed or left with a save question; the form's second tab is its own.
#include "documents/cgjhreport.h"
#include "documents/documents.h"
#include "platform/core/decimal.h"
#include "reference/parties.h"

#include <QDialog>
#include <optional>
#include <utility>
#include <vector>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;

namespace kelb::db {
class Dataset;
}
namespace kelb::ui {
class CurrencyEdit;
class DataGrid;
class DateEdit;
} // namespace kelb::ui

namespace kelb::documents {

// What differs between the forms of the shape.
struct DocumentFormKind {
    QString caption;        // window caption and heading: "采购进货"
    QString prefix;         // number prefix: "CJ"
    QString numberRegister; // register table: "进货单号"
    reference::PartyKind partner = reference::PartyKind::Supplier;
    int pickTarget = 1;       // PickTarget of the partner picker
    QString partnerCaption;   // "供货商："
    QString warehouseCaption; // "收货仓库："
    QString dateCaption;      // "收货日期："
    QString dueCaption;       // "应付金额："
    QString paidCaption;      // "实付金额："
    QString warehouseEmpty;   // "收货仓库不能为空！"
    PrintedDocument printed = PrintedDocument::PurchaseReceipt;
};

// The difference between paid and due, compared at cents: nothing to ask when they agree. Otherwise TceclForm
// asks with `label` whether due − paid is debt or discount (each choice is its caption + the amount written
// "0.0000" + "元"); Choice 0 ends the handler silently. Returns {debt, discount}, one of them due − paid.
std::pair<Decimal, Decimal>
AskPaymentDifference(const Decimal& due, const Decimal& paid, const QString& label,
                     const QString& debtCaption = QStringLiteral("该单据我方欠款"),
                     const QString& discountCaption = QStringLiteral("该单据对我方优惠"));

// Refills a drop-down list with the first column of a query, in the order read.
void FillListBox(QComboBox& box, const QString& sql);

// The document number that no document has: the lines query of an empty list is opened for it.
inline const QString kNoDocument = QStringLiteral("XXXYYYZZZ");

// The hourglass while a dialog is prepared.
struct BusyCursor {
    BusyCursor();
    ~BusyCursor();
    BusyCursor(const BusyCursor&) = delete;
    BusyCursor& operator=(const BusyCursor&) = delete;
};

class DocumentForm : public QDialog {
    Q_OBJECT
public:
    QTabWidget* PageControl1;
    QWidget* TabSheet1;
    QWidget* TabSheet2;

    QLabel* Label1;            // heading
    QLabel* Label2;            // "单号：" + the number previewed for the date box
    QLineEdit* Edit1;          // partner
    QPushButton* SpeedButton1; // partner picker
    QComboBox* ComboBox1;      // warehouse
    ui::DateEdit* DateEdit1;
    QPushButton* BitBtn1;            // add goods
    QPushButton* BitBtn2;            // the form's second goods button
    QPushButton* SpeedButton8;       // 修改商品
    QPushButton* SpeedButton9;       // 删除商品
    QPushButton* SpeedButton10;      // 打印单据
    ui::DataGrid* DBGrid1;           // the work lines
    ui::CurrencyEdit* CurrencyEdit1; // due, read-only
    ui::CurrencyEdit* CurrencyEdit2; // paid
    QComboBox* ComboBox2;            // handler
    QPushButton* BitBtn3;            // 保存
    QPushButton* BitBtn4;            // 退出

    const DocumentFormKind& kind() const { return m_kind; }
    // The number the label shows, without "单号：".
    QString previewedNumber() const;

protected:
    DocumentForm(DocumentFormKind kind, QWidget* parent);

    // Lays out the entry tab; `rows` are the boxes after the handler (caption, box), each on its own row.
    void buildEntryTab(const QString& secondButton, const std::vector<std::pair<QString, QWidget*>>& rows);

    // The opening's common steps: lists refilled (warehouse on its first entry, handler on none), the default
    // partner, today in the date box, both amounts 0, the number preview, the work table emptied.
    void prepareEntry();
    void fillLists();
    void showNumberPreview(const QDate& date);
    void resetWorkTable();
    void layoutWorkGrid();
    bool hasLines() const;

    // The checks every save makes, in order: lines (when asked), partner, warehouse, handler, partner known.
    void checkEntry(bool requireLines);
    [[noreturn]] void refuseAt(QWidget* box, const QString& text);
    // The trimmed boxes and the amounts as a header (date, partner, warehouse, handler, operator, due, paid).
    DocumentHeader entryHeader() const;
    std::vector<DocumentLine> entryLines() const;
    // SaveDocument; a rule's refusal (a number refused included) is shown with its text and ends the handler,
    // nothing written. The save through 保存 empties the work table in its transaction; the save on exit
    // leaves it.
    QString save(DocumentKind kind, const DocumentHeader& header, const std::vector<DocumentLine>& lines,
                 bool emptyWorkTable);
    // After a save through 保存: next number, amounts 0, the emptied work table shown (the form clears its
    // own boxes).
    void resetAfterSave();

    // 退出: closes at once without lines; else asks "所选商品还未保存，是否保存？" and saves (saveOnExit) on
    // 是.
    void leave();
    // The form's save on exit: the checks from the partner on and the writing steps; returns when saved.
    virtual void saveOnExit() = 0;
    // Closes the datasets of the form (every way of closing runs it).
    virtual void closeDatasets();

    // The form's remark box (printed as the note).
    virtual QLineEdit* remarkBox() const = 0;

    void deleteWorkLine();
    // 打印单据 of the open document.
    void printEntry();
    // The warehouse box is fixed while the work table holds lines that were entered for it.
    void updateWarehouseLock();

    void done(int result) override;

private:
    DocumentFormKind m_kind;
    bool m_closed = false;
};

} // namespace kelb::documents
