/*
 * Sets up the shared document query form for purchases. purchaseQuery() describes it with
 * captions, datasets and column widths, and the constructor passes that description to the base
 * class. The form's methods add what is particular to purchases: the whole return, the report for
 * each page and the document search. Opening goes through a permission check and ShowQueryOnce,
 * which shares g_shown with IsPurchaseQueryShown().
 */
#include "purchasing/cgdjcx.h"

#include "app/shell/permission.h"
#include "purchasing/cgjhhzreport.h"
#include "purchasing/cgjhmxreport.h"
#include "purchasing/cgth.h"
#include "purchasing/cgthgjcx.h"
#include "purchasing/wlzwghsreport.h"

namespace kelb {

namespace {

// Non-null is read as "the query is shown"; ShowQueryOnce receives this variable when the form is
// opened.
documents::DocumentQueryForm* g_shown = nullptr;

using documents::NumberedWidths;

documents::DocumentQueryKind purchaseQuery() {
    TkelbDMForm& dm = kelbDM();
    documents::DocumentQueryKind k;
    k.objectName = "cgdjcxForm";
    k.caption = "采购单据查询";
    k.searchCaption = "按供货商/单据号查询：";
    k.goodsCaption = "商品采购明细：";
    k.partnerColumn = "供货商名称";
    // These are addresses of datasets inside the module kelbDM() refers to, not copies, so they
    // stay usable after this function returns, as long as the module lives.
    k.documents = &dm.ADOQ_yshjhd;
    k.lines = &dm.ADOQ_djmxdjh;
    k.summary = &dm.ADOQ_jhdhz;
    k.summaryX = &dm.ADOQ_jhdhzX;
    k.goodsLines = &dm.ADOQ_jhdhzmx;
    k.lineList = &dm.ADOQ_jhdmx;
    k.documentWidths = NumberedWidths({90, 70, 110, 60, 60, 60, 60, 60, 60, 70, 60, 60, 150});
    k.summaryWidths = NumberedWidths({80, 120, 65, 65, 75, 75, 80, 120, 145});
    k.goodsWidths = NumberedWidths({93, 70, 80, 60, 60, 65, 60, 75, 65, 65, 65, 65});
    k.lineListWidths = NumberedWidths({70, 80, 80, 100, 60, 60, 70, 60, 80, 70, 70, 70, 70, 100});
    k.printed = PrintedDocument::PurchaseReceipt;
    return k;
}

} // namespace

// The members are initialised from the same datasets that purchaseQuery() names for the base;
// change both together.
TcgdjcxForm::TcgdjcxForm(QWidget* parent)
    : DocumentQueryForm(purchaseQuery(), parent), ADOQ_yshjhd(kelbDM().ADOQ_yshjhd),
      ADOQ_djmxdjh(kelbDM().ADOQ_djmxdjh), ADOQ_jhdhz(kelbDM().ADOQ_jhdhz), ADOQ_jhdhzX(kelbDM().ADOQ_jhdhzX),
      ADOQ_jhdhzmx(kelbDM().ADOQ_jhdhzmx), ADOQ_jhdmx(kelbDM().ADOQ_jhdmx) {}

bool TcgdjcxForm::startWholeReturn(const QString& number, bool openMode) {
    return StartWholeReturn(number, openMode ? WholeReturnMode::Open : WholeReturnMode::Fill);
}

void TcgdjcxForm::printList(int page, const db::Dataset& rows, const reference::ReportRange& range) {
    // Page 1 prints the summary and page 2 the goods lines; any other number falls through to the
    // list of documents. Titles and fields are set before preview(), and each report is a local
    // that ends with its branch.
    if (page == 1) {
        TcgjhhzreportForm r;
        r.QuickRep1.element("QRLabel1").text = "采购进货汇总表";
        r.preview(rows, &range);
    } else if (page == 2) {
        TcgjhmxreportForm r;
        r.QuickRep1.element("QRLabel1").text = "采购进货明细表";
        r.headElement(2).text = "进货单号";
        r.setFields({"开单日期"});
        r.preview(rows, &range);
    } else {
        TwlzwghsreportForm r;
        r.QuickRep1.element("QRLabel1").text = "采购进货单据表";
        r.setFields({"开单日期", "供货商名称", "单据号", "单据类型"});
        r.preview(rows, &range);
    }
}

void TcgdjcxForm::openSearch() {
    OpenDocumentSearch(2, documentView(), this);
}

void OpenPurchaseQuery(int openMode) {
    // Keep this ahead of ShowQueryOnce: if the check throws, no form is opened and g_shown stays
    // as it was.
    CheckPermission("采购单据查询");
    documents::ShowQueryOnce<TcgdjcxForm>(openMode, g_shown);
}

bool IsPurchaseQueryShown() {
    return g_shown != nullptr;
}

} // namespace kelb
