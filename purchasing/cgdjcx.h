#pragma once
// "采购单据查询": the audited purchase receipts of a date range as a document list with the lines of the
// clicked document, a summary per goods item with the purchases of the clicked item, and the flat list of
// lines; printing of each view and of one stored purchase, the search dialog, and the whole return of a
// purchase.
#include "app/shell/kelbdm.h"
#include "purchasing/cgthgjcx.h"

#include <QDialog>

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

namespace kelb {

class TcgdjcxForm : public QDialog {
    Q_OBJECT
public:
    explicit TcgdjcxForm(QWidget* parent = nullptr);
    ~TcgdjcxForm() override;

    // 0 after creation; 2 opened from the main window; 1 by the purchase-return form to pick a purchase.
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

    // The data module's lists it shows: the document list, the lines of one document, the summary (all
    // suppliers / one supplier), the purchases of one goods item and the line list.
    db::Dataset& ADOQ_yshjhd;
    db::Dataset& ADOQ_djmxdjh;
    db::Dataset& ADOQ_jhdhz;
    db::Dataset& ADOQ_jhdhzX;
    db::Dataset& ADOQ_jhdhzmx;
    db::Dataset& ADOQ_jhdmx;
    // What the summary grid shows: ADOQ_jhdhz, or ADOQ_jhdhzX after a search text.
    db::Dataset* summarySource() const { return m_summary; }

    // The opening: dates today - 30 days to today, empty search, "单据表", empty lists laid out.
    void prepare(int openMode);

    void query();            // 查询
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
    void done(int result) override;

private:
    void reopen(db::Dataset& ds, const db::Params& params);
    void layoutGrid(ui::DataGrid* grid);
    void showGoodsPurchases(const QString& supplier);
    void closeLists();
    void printNumberOf(const db::Dataset& list);

    db::Dataset* m_summary = nullptr;
};

// The opener of both ways in: the gate "采购单据查询", then the query prepared for the mode and shown
// modally. Nothing happens while a purchase query is already on screen (it is not shown from inside itself).
void OpenPurchaseQuery(int openMode);
bool IsPurchaseQueryShown();

} // namespace kelb
