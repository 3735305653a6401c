#include "inventory/lltlreport.h"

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

TlltlreportForm::TlltlreportForm() {
    QuickRep1.page = report::PageSetup{{210, 297}, {21, 10, 21, 10}};

    report::Band& title = QuickRep1.title;
    title.height = fromPixels(110);
    title.add(Element::label("QRLabel1", px(0, 4, 630, 30), "库存调拨单")
                  .aligned(report::Align::Center, report::VAlign::Center)
                  .withFont({{}, 16, true}));
    title.add(Element::label("QRLabel2", px(0, 48, 70, 18), "领出仓库："));
    title.add(Element::label("QRLabel7", px(70, 48, 140, 18), {}));
    title.add(Element::label("QRLabel3", px(220, 48, 70, 18), "领入仓库："));
    title.add(Element::label("QRLabel8", px(290, 48, 140, 18), {}));
    title.add(Element::label({}, px(450, 48, 60, 18), "经办人："));
    title.add(Element::label("QRLabel9", px(510, 48, 120, 18), {}));
    title.add(Element::label({}, px(0, 76, 50, 18), "单号："));
    title.add(Element::label("QRLabel10", px(50, 76, 160, 18), {}));
    title.add(Element::label({}, px(220, 76, 50, 18), "日期："));
    title.add(Element::label("QRLabel11", px(270, 76, 160, 18), {}));

    QuickRep1.columnHeader.height = fromPixels(24);
    inventory::addBoxedRow(QuickRep1.columnHeader, 0, 24,
                           {{{}, "商品编号", 0, 80},
                            {{}, "商品名称", 80, 240},
                            {{}, "单位", 240, 290},
                            {{}, "规格型号", 290, 390},
                            {{}, "产品批号", 390, 470},
                            {{}, "有效期至", 470, 550},
                            {{}, "调拨数量", 550, 630}});

    QuickRep1.detail.height = fromPixels(22);
    inventory::addBoxedRow(QuickRep1.detail, 0, 22,
                           {{"QRDBText1", "商品编号", 0, 80, true},
                            {"QRDBText2", "商品名称", 80, 240, true},
                            {"QRDBText3", "单位", 240, 290, true},
                            {"QRDBText4", "规格型号", 290, 390, true},
                            {"QRDBText5", "产品批号", 390, 470, true},
                            {"QRDBText9", "有效期至", 470, 550, true},
                            {"QRDBText7", "数量", 550, 630, true}});

    report::Band& summary = QuickRep1.summary;
    summary.height = fromPixels(80);
    inventory::addBoxedRow(summary, 0, 22,
                           {{{}, "汇总合计", 0, 240},
                            {{}, "----", 240, 290},
                            {{}, "--------", 290, 390},
                            {{}, "--------", 390, 470},
                            {{}, "--------", 470, 550},
                            {"QRExpr2", "数量", 550, 630, false, true}});
    inventory::addBoxedRow(summary, 22, 22, {{{}, "备    注", 0, 240}, {"QRLabel33", {}, 240, 630}});
    summary.add(Element::label({}, px(450, 54, 60, 18), "操作员："));
    summary.add(Element::label("QRLabel32", px(510, 54, 120, 18), {}));
}

void TlltlreportForm::setLabel(const QString& name, const QString& text) {
    QuickRep1.element(name).text = text;
}

report::LaidOutReport TlltlreportForm::layout(const db::Dataset& lines) {
    return inventory::layoutDocument(QuickRep1, lines);
}

void TlltlreportForm::preview(const db::Dataset& lines) {
    report::ShowReportPreview(layout(lines));
}

} // namespace kelb
