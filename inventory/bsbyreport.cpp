#include "inventory/bsbyreport.h"

#include "inventory/docreport.h"
#include "platform/report/dorppreview.h"

namespace kelb {

using inventory::Cell;
using report::Element;
using report::fromPixels;

namespace {
QRectF px(double x, double y, double w, double h) {
    return {fromPixels(x), fromPixels(y), fromPixels(w), fromPixels(h)};
}
} // namespace

TbsbyreportForm::TbsbyreportForm() {
    // The bands start 38 layout pixels from the page's edge, inside 10 mm margins.
    QuickRep1.page = report::PageSetup::a4(10);

    report::Band& title = QuickRep1.title;
    title.height = fromPixels(80);
    title.add(Element::label("QRLabel1", px(0, 4, 718, 21), "商品报损单")
                  .aligned(report::Align::Center, report::VAlign::Center)
                  .withFont({{}, 14, true}));
    title.add(Element::label("QRLabel3", px(0, 48, 70, 18), "报损仓库："));
    title.add(Element::label("QRLabel8", px(70, 48, 160, 18), {}));
    title.add(Element::label("QRLabel6", px(260, 48, 50, 18), "日期："));
    title.add(Element::label("QRLabel11", px(310, 48, 120, 18), {}));
    title.add(Element::label("QRLabel5", px(480, 48, 50, 18), "单号："));
    title.add(Element::label("QRLabel10", px(530, 48, 180, 18), {}));

    QuickRep1.columnHeader.height = fromPixels(24);
    inventory::addBoxedRow(QuickRep1.columnHeader, 0, 24,
                           {{{}, "商品编号", 0, 80},
                            {{}, "商品名称", 80, 240},
                            {{}, "单位", 240, 290},
                            {{}, "规格型号", 290, 390},
                            {{}, "产品批号", 390, 460},
                            {{}, "有效期至", 460, 530},
                            {{}, "数量", 530, 580},
                            {{}, "备  注", 580, 710}});

    QuickRep1.detail.height = fromPixels(22);
    inventory::addBoxedRow(QuickRep1.detail, 0, 22,
                           {{"QRDBText1", "商品编号", 0, 80, true},
                            {"QRDBText2", "商品名称", 80, 240, true},
                            {"QRDBText3", "单位", 240, 290, true},
                            {"QRDBText4", "规格型号", 290, 390, true},
                            {"QRDBText5", "产品批号", 390, 460, true},
                            {"QRDBText9", "有效期至", 460, 530, true},
                            {"QRDBText7", "数量", 530, 580, true},
                            {"QRDBText8", "备注", 580, 710, true}});

    report::Band& summary = QuickRep1.summary;
    summary.height = fromPixels(80);
    inventory::addBoxedRow(summary, 0, 22,
                           {{{}, "汇总合计", 0, 240},
                            {{}, "----", 240, 290},
                            {{}, "--------", 290, 390},
                            {{}, "--------", 390, 460},
                            {{}, "--------", 460, 530},
                            {"QRExpr1", "数量", 530, 580, false, true},
                            {{}, "--------------", 580, 710}});
    inventory::addBoxedRow(summary, 22, 22, {{{}, "备    注", 0, 240}, {"QRLabel33", {}, 240, 710}});
    summary.add(Element::label({}, px(300, 54, 60, 18), "经办人："));
    summary.add(Element::label("QRLabel9", px(360, 54, 120, 18), {}));
    summary.add(Element::label({}, px(500, 54, 60, 18), "操作员："));
    summary.add(Element::label("QRLabel32", px(560, 54, 150, 18), {}));
}

void TbsbyreportForm::setLabel(const QString& name, const QString& text) {
    QuickRep1.element(name).text = text;
}

report::LaidOutReport TbsbyreportForm::layout(const db::Dataset& lines) {
    return inventory::layoutDocument(QuickRep1, lines);
}

void TbsbyreportForm::preview(const db::Dataset& lines) {
    report::ShowReportPreview(layout(lines));
}

} // namespace kelb
