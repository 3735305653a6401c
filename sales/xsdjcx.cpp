/*
 * Sets up the shared document query form for sales. salesQuery() gives it the datasets, captions
 * and column widths, and the overrides supply the return, printing and search steps that differ
 * for sales. OpenSalesQuery() is the way in: permission first, then the form, with g_shown telling
 * whether one is on screen.
 */
#include "sales/xsdjcx.h"

#include "app/shell/permission.h"
#include "sales/gkth.h"
#include "sales/gkthgjcx.h"
#include "sales/wlzwkhreport.h"
#include "sales/xsdhzreport.h"
#include "sales/xsdmxreport.h"

namespace kelb {

namespace {

// ShowQueryOnce() is given this pointer, and IsSalesQueryShown() takes any non-null value as
// shown.
documents::DocumentQueryForm* g_shown = nullptr;

using documents::NumberedWidths;

documents::DocumentQueryKind salesQuery() {
    TkelbDMForm& dm = kelbDM();
    documents::DocumentQueryKind k;
    k.objectName = "xsdjcxForm";
    k.caption = "销售单据查询";
    k.searchCaption = "按客户/单据号查询：";
    k.goodsCaption = "商品销售明细：";
    k.partnerColumn = "客户名称";
    k.documents = &dm.ADOQ_yshxsd;
    k.lines = &dm.ADOQ_djmxdjh;
    k.summary = &dm.ADOQ_xsdhz;
    k.summaryX = &dm.ADOQ_xsdhzX;
    k.goodsLines = &dm.ADOQ_xsdhzmx;
    k.lineList = &dm.ADOQ_xsdmx;
    k.documentWidths = NumberedWidths({90, 70, 110, 60, 60, 60, 60, 60, 60, 70, 60, 60, 150});
    k.summaryWidths = NumberedWidths({80, 120, 65, 65, 75, 75, 80, 120, 145});
    k.goodsWidths = NumberedWidths({125, 80, 80, 70, 70, 70, 80, 90, 80, 80});
    k.lineListWidths = NumberedWidths({70, 90, 80, 80, 100, 60, 60, 70, 70, 60, 80, 70, 70, 70, 70, 100});
    k.printed = PrintedDocument::Sale;
    return k;
}

} // namespace

// The members are references to the data module's datasets, the same ones salesQuery() passes to
// the base, so the form owns none of them.
TxsdjcxForm::TxsdjcxForm(QWidget* parent)
    : DocumentQueryForm(salesQuery(), parent), ADOQ_yshxsd(kelbDM().ADOQ_yshxsd),
      ADOQ_djmxdjh(kelbDM().ADOQ_djmxdjh), ADOQ_xsdhz(kelbDM().ADOQ_xsdhz), ADOQ_xsdhzX(kelbDM().ADOQ_xsdhzX),
      ADOQ_xsdhzmx(kelbDM().ADOQ_xsdhzmx), ADOQ_xsdmx(kelbDM().ADOQ_xsdmx) {}

bool TxsdjcxForm::startWholeReturn(const QString& number, bool openMode) {
    return sales::StartWholeReturn(number, openMode ? WholeReturnMode::Open : WholeReturnMode::Fill);
}

void TxsdjcxForm::printList(int page, const db::Dataset& rows, const reference::ReportRange& range) {
    // Page 1 prints the goods summary and page 2 the line list; any other page falls through to
    // the document list.
    if (page == 1) {
        TxsdhzreportForm r;
        r.preview(rows, &range);
    } else if (page == 2) {
        TxsdmxreportForm r;
        r.preview(rows, &range);
    } else {
        TwlzwkhreportForm r;
        // This layout serves other customer documents too, so title and field names must be set
        // before preview() uses them.
        r.QuickRep1.element("QRLabel1").text = "商品销售单据表";
        r.setDocumentFields("开单日期", "单据号", "单据类型");
        r.preview(rows, &range);
    }
}

void TxsdjcxForm::openSearch() {
    OpenCustomerDocumentSearch(2, documentView(), this);
}

void OpenSalesQuery(int openMode) {
    // The name must match an entry of the guarded function catalogue exactly.
    CheckPermission("销售单据查询");
    documents::ShowQueryOnce<TxsdjcxForm>(openMode, g_shown);
}

bool IsSalesQueryShown() {
    return g_shown != nullptr;
}

} // namespace kelb
