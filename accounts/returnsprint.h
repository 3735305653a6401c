#pragma once
// The prints of the returns pages of both account windows on the shared returns reports
// (TghsthhzreportForm, TghsthmxreportForm): each print sets every item it relies on, so that neither window
// depends on what the other set last.
#include "reference/listshape.h"

namespace kelb::accounts {

struct ReturnsPrint {
    QString summaryTitle; // "客户退货汇总表"
    QString detailTitle;  // "客户退货明细表"
    QString partner;      // the detail's last column: its title and field, "客户名称"
};

void PrintReturnsSummary(const ReturnsPrint& print, const db::Dataset& rows,
                         const reference::ReportRange& range);
void PrintReturnsDetail(const ReturnsPrint& print, const db::Dataset& rows,
                        const reference::ReportRange& range);

} // namespace kelb::accounts
