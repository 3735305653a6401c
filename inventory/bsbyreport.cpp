/*
 * Builds the fixed page layout in the constructor, and no data is read here. The title band gets
 * captions and empty named labels, addLineTable() builds the boxed table with its totals and
 * remark, and the signature labels go into the summary band that call has sized. The empty labels
 * are slots: the inherited fillHead() finds them by name, so renaming one breaks the link.
 */
#include "inventory/bsbyreport.h"

namespace kelb {

using inventory::pixels;
using report::Element;
using report::fromPixels;

TbsbyreportForm::TbsbyreportForm() {
    // The bands start 38 layout pixels from the page's edge, inside 10 mm margins.
    QuickRep1.page = report::PageSetup::a4(10);

    report::Band& title = QuickRep1.title;
    title.height = fromPixels(80);
    title.add(Element::label("QRLabel1", pixels(0, 4, 718, 21), "商品报损单")
                  .aligned(report::Align::Center, report::VAlign::Center)
                  .withFont({{}, 14, true}));
    title.add(Element::label("QRLabel3", pixels(0, 48, 70, 18), "报损仓库："));
    title.add(Element::label("QRLabel8", pixels(70, 48, 160, 18), {}));
    title.add(Element::label("QRLabel6", pixels(260, 48, 50, 18), "日期："));
    title.add(Element::label("QRLabel11", pixels(310, 48, 120, 18), {}));
    title.add(Element::label("QRLabel5", pixels(480, 48, 50, 18), "单号："));
    title.add(Element::label("QRLabel10", pixels(530, 48, 180, 18), {}));

    // Neighbouring columns share an edge, so the boxes join. The call makes the summary band 80
    // pixels high, with totals at 0 to 22 and the remark at 22 to 44; the signature labels at 54
    // to 72 stand below both.
    addLineTable({{"商品编号", "QRDBText1", "商品编号", 0, 80, {}},
                  {"商品名称", "QRDBText2", "商品名称", 80, 240, {}},
                  {"单位", "QRDBText3", "单位", 240, 290, "----"},
                  {"规格型号", "QRDBText4", "规格型号", 290, 390, "--------"},
                  {"产品批号", "QRDBText5", "产品批号", 390, 460, "--------"},
                  {"有效期至", "QRDBText9", "有效期至", 460, 530, "--------"},
                  {"数量", "QRDBText7", "数量", 530, 580, {}, "QRExpr1", true},
                  {"备  注", "QRDBText8", "备注", 580, 710, "--------------"}});
    QuickRep1.summary.add(Element::label({}, pixels(300, 54, 60, 18), "经办人："));
    QuickRep1.summary.add(Element::label("QRLabel9", pixels(360, 54, 120, 18), {}));
    QuickRep1.summary.add(Element::label({}, pixels(500, 54, 60, 18), "操作员："));
    QuickRep1.summary.add(Element::label("QRLabel32", pixels(560, 54, 150, 18), {}));
}

} // namespace kelb
