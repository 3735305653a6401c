#pragma once
// "销售单据查询": the audited sales of a date range as a document list with the lines of the clicked sale, a
// summary per goods item with the sales of the clicked item, and the flat list of sale lines with each line's
// profit; printing of each view and of one stored sale, the search dialog, and the whole return of a sale.
#include "app/shell/kelbdm.h"
#include "documents/documentquery.h"

namespace kelb {

class TxsdjcxForm : public documents::DocumentQueryForm {
    Q_OBJECT
public:
    explicit TxsdjcxForm(QWidget* parent = nullptr);

    // The data module's lists it shows: the sale list, the lines of one sale, the summary (all customers /
    // one customer), the sales of one goods item and the line list.
    db::Dataset& ADOQ_yshxsd;
    db::Dataset& ADOQ_djmxdjh;
    db::Dataset& ADOQ_xsdhz;
    db::Dataset& ADOQ_xsdhzX;
    db::Dataset& ADOQ_xsdhzmx;
    db::Dataset& ADOQ_xsdmx;

protected:
    bool startWholeReturn(const QString& number, bool openMode) override;
    void printList(int page, const db::Dataset& rows, const reference::ReportRange& range) override;
    void openSearch() override;
};

// "销售单据查询" from the main window (OpenMode 2) and "整单退货" of the customer-return form (OpenMode 1):
// the gate, then the query prepared and shown modally. Nothing happens while a sales query is already on
// screen: it is never shown again from inside itself.
void OpenSalesQuery(int openMode);
bool IsSalesQueryShown();

} // namespace kelb
