/*
 * Sets out the whole sheet once, in the constructor: page, title band, line table and summary
 * band. A label with a name and empty text is a slot to be filled by that name before printing,
 * while a label with text and no name is a fixed caption. Captions and slots are placed in pairs,
 * the slot starting at the pixel where its caption ends.
 */
#include "inventory/lltlreport.h"

namespace kelb {

using inventory::pixels;
using report::Element;
using report::fromPixels;

TlltlreportForm::TlltlreportForm() {
    QuickRep1.page = report::PageSetup{{210, 297}, {21, 10, 21, 10}};

    report::Band& title = QuickRep1.title;
    // The lowest row of labels ends at 76 + 18 = 94 pixels, so a height of 110 leaves 16 pixels
    // free beneath it.
    title.height = fromPixels(110);
    title.add(Element::label("QRLabel1", pixels(0, 4, 630, 30), "库存调拨单")
                  .aligned(report::Align::Center, report::VAlign::Center)
                  .withFont({{}, 16, true}));
    title.add(Element::label("QRLabel2", pixels(0, 48, 70, 18), "领出仓库："));
    title.add(Element::label("QRLabel7", pixels(70, 48, 140, 18), {}));
    title.add(Element::label("QRLabel3", pixels(220, 48, 70, 18), "领入仓库："));
    title.add(Element::label("QRLabel8", pixels(290, 48, 140, 18), {}));
    title.add(Element::label({}, pixels(450, 48, 60, 18), "经办人："));
    title.add(Element::label("QRLabel9", pixels(510, 48, 120, 18), {}));
    title.add(Element::label({}, pixels(0, 76, 50, 18), "单号："));
    title.add(Element::label("QRLabel10", pixels(50, 76, 160, 18), {}));
    title.add(Element::label({}, pixels(220, 76, 50, 18), "日期："));
    title.add(Element::label("QRLabel11", pixels(270, 76, 160, 18), {}));

    // The two numbers are a column's left and right edges in pixels. Each column starts where the
    // one before it ends, and the last ends at 630, the width of the title label, so widening one
    // means moving those after it.
    addLineTable({{"商品编号", "QRDBText1", "商品编号", 0, 80, {}},
                  {"商品名称", "QRDBText2", "商品名称", 80, 240, {}},
                  {"单位", "QRDBText3", "单位", 240, 290, "----"},
                  {"规格型号", "QRDBText4", "规格型号", 290, 390, "--------"},
                  {"产品批号", "QRDBText5", "产品批号", 390, 470, "--------"},
                  {"有效期至", "QRDBText9", "有效期至", 470, 550, "--------"},
                  {"调拨数量", "QRDBText7", "数量", 550, 630, {}, "QRExpr2", true}});
    // The caption ends at 450 + 60 = 510, where the slot begins, and the slot ends at 630, level
    // with the table.
    QuickRep1.summary.add(Element::label({}, pixels(450, 54, 60, 18), "操作员："));
    QuickRep1.summary.add(Element::label("QRLabel32", pixels(510, 54, 120, 18), {}));
}

} // namespace kelb
