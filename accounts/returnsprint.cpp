/*
 * Prints either returns report from a form made for that one call, after writing the window's
 * titles into it.
 */
#include "accounts/returnsprint.h"

#include "accounts/ghsthhzreport.h"
#include "accounts/ghsthmxreport.h"

namespace kelb::accounts {

void PrintReturnsSummary(const ReturnsPrint& print, const db::Dataset& rows,
                         const reference::ReportRange& range) {
    TghsthhzreportForm r;
    r.QuickRep1.element("QRLabel1").text = print.summaryTitle;
    r.preview(rows, &range);
}

void PrintReturnsDetail(const ReturnsPrint& print, const db::Dataset& rows,
                        const reference::ReportRange& range) {
    TghsthmxreportForm r;
    r.QuickRep1.element("QRLabel1").text = print.detailTitle;
    r.QuickRep1.element("QRLabel12").text = print.partner;
    // Column 9 takes its head and its dataset field from the same string, so the two cannot
    // differ.
    r.fieldElement(9).column = print.partner;
    r.preview(rows, &range);
}

} // namespace kelb::accounts
