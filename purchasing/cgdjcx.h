#pragma once
// "采购单据查询": the audited purchase receipts of a date range as a document list with the lines of the
// clicked document, a summary per goods item with the purchases of the clicked item, and the flat list of
// lines; printing of each view and of one stored purchase, the search dialog, and the whole return of a
// purchase.
#include "app/shell/kelbdm.h"
#include "documents/documentquery.h"

namespace kelb {

class TcgdjcxForm : public documents::DocumentQueryForm {
    Q_OBJECT
public:
    explicit TcgdjcxForm(QWidget* parent = nullptr);

    // The data module's lists it shows: the document list, the lines of one document, the summary (all
    // suppliers / one supplier), the purchases of one goods item and the line list.
    db::Dataset& ADOQ_yshjhd;
    db::Dataset& ADOQ_djmxdjh;
    db::Dataset& ADOQ_jhdhz;
    db::Dataset& ADOQ_jhdhzX;
    db::Dataset& ADOQ_jhdhzmx;
    db::Dataset& ADOQ_jhdmx;

protected:
    bool startWholeReturn(const QString& number, bool openMode) override;
    void printList(int page, const db::Dataset& rows, const reference::ReportRange& range) override;
    void openSearch() override;
};

// The opener of both ways in: the gate "采购单据查询", then the query prepared for the mode and shown
// modally. Nothing happens while a purchase query is already on screen (it is not shown from inside itself).
void OpenPurchaseQuery(int openMode);
bool IsPurchaseQueryShown();

} // namespace kelb
