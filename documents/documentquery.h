#pragma once
// The document query shape (purchases, sales): the audited documents of one kind over a date range as a
// document list with the lines of the clicked document, a summary per goods item with the documents of the
// clicked item, and the flat list of lines; printing of each view and of one stored document, the search
// dialog, and the whole return of a document.
#include "documents/cgjhreport.h"
#include "documents/documentsearch.h"
#include "reference/listshape.h"

#include <QDialog>
#include <array>
#include <initializer_list>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QStackedWidget;
class QToolButton;

namespace kelb::ui {
class DataGrid;
class DateEdit;
} // namespace kelb::ui

namespace kelb::documents {

using GridWidths = QList<std::pair<int, int>>;
// The widths of the columns 0, 1, 2, … in order.
GridWidths NumberedWidths(std::initializer_list<int> widths);

// A grid of that object name over the dataset.
ui::DataGrid* NamedGrid(QWidget* parent, const char* name, db::Dataset* ds);
// A label of that object name in red: the caption naming what a lower grid shows.
QLabel* RedLabel(QWidget* parent, const char* name);
// An upper grid over a 180-pixel panel of a 26-pixel caption strip (the title, then the red caption label)
// and the lower grid, split so that the operator can move the border.
QWidget* SplitGridPage(QWidget* parent, ui::DataGrid*& upper, ui::DataGrid*& lower, QLabel*& caption,
                       const char* upperName, const char* lowerName, const char* captionName,
                       const QString& title, db::Dataset* upperData, db::Dataset* lowerData);

// What differs between the queries of the shape.
struct DocumentQueryKind {
    QString objectName;    // "cgdjcxForm"
    QString caption;       // "采购单据查询"
    QString searchCaption; // "按供货商/单据号查询："
    QString goodsCaption;  // "商品采购明细："
    QString partnerColumn; // the partner's column in the lists: "供货商名称"
    // The lists: documents, lines of one document, summary (all partners / one partner :khmc), the
    // documents of one goods item (:spbh) and the line list.
    db::Dataset* documents = nullptr;
    db::Dataset* lines = nullptr;
    db::Dataset* summary = nullptr;
    db::Dataset* summaryX = nullptr;
    db::Dataset* goodsLines = nullptr;
    db::Dataset* lineList = nullptr;
    GridWidths documentWidths, summaryWidths, goodsWidths, lineListWidths;
    PrintedDocument printed = PrintedDocument::PurchaseReceipt;
};

class DocumentQueryForm : public QDialog {
    Q_OBJECT
public:
    ~DocumentQueryForm() override;

    // 0 after creation; 2 opened from the main window; 1 by the return form to pick a document.
    int OpenMode = 0;

    QToolButton* SpeedButton1; // 详细查找
    QToolButton* SpeedButton2; // 查看单据
    QToolButton* SpeedButton3; // 打印
    QToolButton* SpeedButton4; // 整单退货
    QToolButton* SpeedButton6; // 退出
    ui::DateEdit* DateEdit1;
    ui::DateEdit* DateEdit2;
    QLineEdit* Edit1;
    QPushButton* BitBtn2; // 查询
    QRadioButton* RadioButton1;
    QRadioButton* RadioButton2;
    QRadioButton* RadioButton3;
    QStackedWidget* PageControl1;
    ui::DataGrid* DBGrid1;
    ui::DataGrid* DBGrid2;
    ui::DataGrid* DBGrid3;
    ui::DataGrid* DBGrid4;
    ui::DataGrid* DBGrid5;
    QLabel* Label4;
    QLabel* Label6;

    const DocumentQueryKind& queryKind() const { return m_kind; }
    // What the summary grid shows: the summary, or the one-partner summary after a search text.
    db::Dataset* summarySource() const { return m_summary; }

    // The opening: dates today - 30 days to today, empty search, "单据表", empty lists laid out.
    void prepare(int openMode);

    void query();            // 查询: the page shown; the others when they are first shown
    void chooseDocument();   // click on the document list
    void chooseGoods();      // click on the summary
    void wholeReturn();      // 整单退货
    void viewDocument();     // 查看单据
    void printView();        // 打印
    void detailSearch();     // 详细查找
    void showPage(int page); // 0 单据表, 1 汇总表, 2 明细表

    // The 单据号 of the current row of the view the radio buttons choose; empty when there is none.
    QString selectedDocument() const;
    DocumentListView documentView();

protected:
    DocumentQueryForm(DocumentQueryKind kind, QWidget* parent);

    // The whole return of the chosen document in the mode OpenMode gives; true when a fill-mode query is to
    // close.
    virtual bool startWholeReturn(const QString& number, bool openMode) = 0;
    // The print of the view shown (0, 1, 2) over its dataset, with the query's range.
    virtual void printList(int page, const db::Dataset& rows, const reference::ReportRange& range) = 0;
    // The search dialog over the document list (SearchTarget 2).
    virtual void openSearch() = 0;

    void done(int result) override;

private:
    void reopen(db::Dataset& ds, const db::Params& params);
    void layoutGrid(ui::DataGrid* grid);
    // Opens the lists of a page (0, 1, 2) for the last 查询.
    void openPage(int page);
    void showGoodsDocuments(const QString& partner, const QString& from, const QString& to);
    void closeLists();
    void printNumberOf(const db::Dataset& list);

    DocumentQueryKind m_kind;
    db::Dataset* m_summary = nullptr;
    // The range and search text of the last 查询, and the pages whose lists do not show it yet.
    struct Asked {
        QString from, to, text;
    } m_asked;
    std::array<bool, 3> m_stale{};
};

// Runs a query form modally while remembering it as shown (`shown` is cleared however it ends).
void ShowQueryModally(DocumentQueryForm& form, DocumentQueryForm*& shown);

// A query prepared for the mode and shown modally; nothing happens while `shown` is on screen (a query is
// never shown again from inside itself).
template <class Form> void ShowQueryOnce(int openMode, DocumentQueryForm*& shown) {
    if (shown) return;
    Form form;
    form.prepare(openMode);
    ShowQueryModally(form, shown);
}

} // namespace kelb::documents
