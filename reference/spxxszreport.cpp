#include "reference/spxxszreport.h"

#include "platform/core/clock.h"
#include "platform/db/dataset.h"
#include "platform/report/dorppreview.h"

namespace kelb {

namespace {
struct ListColumn {
    const char* title;
    const char* field;
    double width; // mm
};

// 190 mm: the width of A4 portrait inside 10 mm margins.
constexpr ListColumn kColumns[] = {
    {"商品编号", "商品编号", 22}, {"商品名称", "商品名称", 40}, {"单位", "单位", 12},
    {"进价", "预设进价", 18},     {"售价", "预设售价", 18},     {"规格型号", "规格型号", 28},
    {"库存数量", "库存数量", 20}, {"生产厂商", "生产厂商", 32},
};
constexpr double kRow = 6;
} // namespace

TspxxszreportForm::TspxxszreportForm() {
    using report::Align;
    using report::Element;
    using report::VAlign;
    QuickRep1.page = report::PageSetup::a4();

    QuickRep1.title.height = 22;
    QuickRep1.title.add(Element::label("QRLabel1", {0, 0, 190, 10}, "商品基本信息")
                            .aligned(Align::Center, VAlign::Center)
                            .withFont({{}, 16, true}));
    QuickRep1.title.add(Element::label("QRLabelTime", {90, 14, 100, 6}, {}).aligned(Align::Right));

    QuickRep1.columnHeader.height = kRow;
    QuickRep1.detail.height = kRow;
    double x = 0;
    for (const ListColumn& c : kColumns) {
        const QRectF cell(x, 0, c.width, kRow);
        QuickRep1.columnHeader.add(Element::label(QStringLiteral("Head_%1").arg(c.field), cell, c.title)
                                       .aligned(Align::Center, VAlign::Center)
                                       .framed()
                                       .withFont({{}, 9, true}));
        QuickRep1.detail.add(
            Element::field(QStringLiteral("Field_%1").arg(c.field), cell.adjusted(0.5, 0, -0.5, 0), c.field)
                .aligned(Align::Left, VAlign::Center));
        x += c.width;
    }

    QuickRep1.summary.height = 10;
    QuickRep1.summary.add(Element::line({0, 1, 190, 0}));
    QuickRep1.summary.add(Element::label("QRLabelCount", {0, 3, 60, 6}, {}));
    QuickRep1.summary.add(Element::label("QRLabelStock", {100, 3, 22, 6}, "库存合计："));
    QuickRep1.summary.add(Element::sum("QRExprStock", {122, 3, 40, 6}, "库存数量"));
}

report::LaidOutReport TspxxszreportForm::layout(const db::Dataset& goods) {
    QuickRep1.dataset = &goods;
    QuickRep1.element("QRLabelTime").text =
        "打印时间：" + clock::now().toString("yyyy-MM-dd hh:mm:ss") + "    ";
    QuickRep1.element("QRLabelCount").text =
        QStringLiteral("记录数：%1").arg(goods.isOpen() ? goods.recordCount() : 0);
    report::LaidOutReport laidOut = report::layoutReport(QuickRep1);
    QuickRep1.dataset = nullptr;
    return laidOut;
}

report::TDorpPreview* TspxxszreportForm::preview(const db::Dataset& goods) {
    return report::ShowReportPreview(layout(goods));
}

} // namespace kelb
