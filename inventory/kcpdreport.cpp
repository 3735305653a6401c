/*
 * Builds the stock count sheet and the helpers for sheets of its kind. countSheet makes a column
 * list without a print time, which the stock alert report uses too, and addSumUnder places a total
 * beneath one column. TkcpdreportForm sets up the fixed elements once; layout then writes the
 * header texts and lays out the given lines, and preview shows the result.
 */
#include "inventory/kcpdreport.h"

#include "platform/db/dataset.h"
#include "platform/report/dorppreview.h"

#include <algorithm>

namespace kelb {

namespace inventory {

// The report is taken out of a temporary ListReport, so the caller owns the result. If no element
// is named QRLabelTime, the erase removes nothing.
report::Report countSheet(const QString& title, const std::vector<reference::ReportColumn>& columns) {
    report::Report r = reference::ListReport(title, columns, false).QuickRep1;
    auto& title_ = r.title.elements;
    title_.erase(std::remove_if(title_.begin(), title_.end(),
                                [](const report::Element& e) { return e.name == "QRLabelTime"; }),
                 title_.end());
    return r;
}

void addSumUnder(report::Report& report, const std::vector<reference::ReportColumn>& columns,
                 const QString& field, const QString& name) {
    // x sums the widths of the columns to the left. For 盘点数量 in the count sheet it is
    // 22+38+12+26+22+18+26 = 164, so the total stands at 164.5 and is 25 wide, half a unit inside
    // each edge. A field not among the columns adds nothing.
    double x = 0;
    for (const reference::ReportColumn& c : columns) {
        if (c.field == field) {
            report.summary.add(report::Element::sum(name, {x + 0.5, 3, c.width - 1, 6}, field)
                                   .aligned(report::Align::Right));
            return;
        }
        x += c.width;
    }
}

} // namespace inventory

namespace {
const std::vector<reference::ReportColumn> kColumns = {
    {"商品编号", "商品编号", 22},       {"商品名称", "商品名称", 38},       {"单位", "单位", 12},
    {"规格型号", "规格型号", 26},       {"产品批号", "产品批号", 22},       {"有效期至", "有效期至", 18},
    {"库存数量", "库存数量", 26, true}, {"盘点数量", "盘点数量", 26, true},
};
} // namespace

TkcpdreportForm::TkcpdreportForm() {
    using report::Align;
    using report::Element;
    QuickRep1 = inventory::countSheet("库存盘点单", kColumns);
    QuickRep1.title.add(Element::label("QRLabel2", {0, 14, 70, 6}, {}));
    QuickRep1.title.add(Element::label("QRLabel4", {70, 14, 60, 6}, {}).aligned(Align::Center));
    QuickRep1.title.add(Element::label("QRLabel3", {130, 14, 60, 6}, {}).aligned(Align::Right));
    // Makes room for three lines at 3, 10 and 18; the lowest label ends at 18 + 6 = 24. The record
    // count ends at 60, well left of the first total at 138.5, so they can share a line.
    QuickRep1.summary.height = 26;
    QuickRep1.summary.add(Element::label("QRLabel12", {0, 3, 60, 6}, {}));
    inventory::addSumUnder(QuickRep1, kColumns, "库存数量", "QRExpr1");
    inventory::addSumUnder(QuickRep1, kColumns, "盘点数量", "QRExpr2");
    QuickRep1.summary.add(Element::label("QRLabel15", {0, 10, 20, 6}, "备    注"));
    QuickRep1.summary.add(Element::label("QRLabel16", {22, 10, 168, 6}, {}));
    QuickRep1.summary.add(Element::label("QRLabel17", {110, 18, 80, 6}, {}).aligned(Align::Right));
}

// All variable texts are rewritten at each call, so one form can print sheet after sheet. The
// lines are borrowed during the layout only, and a closed dataset counts as 0 records.
report::LaidOutReport TkcpdreportForm::layout(const Header& header, const db::Dataset& lines) {
    QuickRep1.element("QRLabel2").text = "盘点仓库：" + header.warehouse;
    QuickRep1.element("QRLabel4").text = "单号：" + header.number;
    QuickRep1.element("QRLabel3").text = "日期：" + header.date;
    QuickRep1.element("QRLabel12").text =
        QStringLiteral("记录数：%1").arg(lines.isOpen() ? lines.recordCount() : 0);
    QuickRep1.element("QRLabel16").text = header.remark;
    QuickRep1.element("QRLabel17").text = "操作员：" + header.operatorName;
    QuickRep1.dataset = &lines;
    report::LaidOutReport laidOut = report::layoutReport(QuickRep1);
    QuickRep1.dataset = nullptr;
    return laidOut;
}

report::TDorpPreview* TkcpdreportForm::preview(const Header& header, const db::Dataset& lines) {
    return report::ShowReportPreview(layout(header, lines));
}

} // namespace kelb
