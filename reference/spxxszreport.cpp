/*
 * Builds the printed goods list from a column table and the shared list-report helper, then adds a
 * stock total to its summary. The definition is made once in the constructor; preview() passes
 * through layout() for the given rows.
 */
#include "reference/spxxszreport.h"

#include "platform/db/dataset.h"
#include "platform/report/dorppreview.h"
#include "reference/listshape.h"

namespace kelb {

namespace {
// 190 mm: the width of A4 portrait inside 10 mm margins.
const std::vector<reference::ReportColumn> kColumns = {
    {"商品编号", "商品编号", 22}, {"商品名称", "商品名称", 40}, {"单位", "单位", 12},
    {"进价", "预设进价", 18, true}, {"售价", "预设售价", 18, true}, {"规格型号", "规格型号", 28},
    {"库存数量", "库存数量", 20, true}, {"生产厂商", "生产厂商", 32},
};
} // namespace

TspxxszreportForm::TspxxszreportForm() {
    QuickRep1 = reference::ListReport("商品基本信息", kColumns, true).QuickRep1;
    using report::Element;
    // The label starts at 100 and is 22 wide, so the sum begins right behind it at 122.
    QuickRep1.summary.add(Element::label("QRLabelStock", {100, 3, 22, 6}, "库存合计："));
    QuickRep1.summary.add(Element::sum("QRExprStock", {122, 3, 40, 6}, "库存数量"));
}

report::LaidOutReport TspxxszreportForm::layout(const db::Dataset& goods) {
    return reference::LayoutListReport(QuickRep1, goods);
}

report::TDorpPreview* TspxxszreportForm::preview(const db::Dataset& goods) {
    return report::ShowReportPreview(layout(goods));
}

} // namespace kelb
