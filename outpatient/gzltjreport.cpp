/*
 * Builds a three-column statistics table and lays it out over a dataset the caller owns. The
 * constructor fixes the geometry, the frames and the two sums; layout then sets the texts and the
 * name field for one print and lends the rows to the report while it is laid out. The rows must
 * have the fields 次数 and 收费金额, which are fixed, while the name field comes with each print.
 */
#include "outpatient/gzltjreport.h"

#include "platform/db/dataset.h"
#include "platform/report/dorppreview.h"

namespace kelb {

namespace {
constexpr double kBox = 37; // mm, each of the three columns
constexpr double kRow = 7;
} // namespace

TgzltjreportForm::TgzltjreportForm() {
    using report::Align;
    using report::Element;
    using report::VAlign;
    // The side margins leave 210 - 2 * 49 = 112 mm, just enough for the 111 mm of the three
    // columns. Wider columns need smaller margins.
    QuickRep1.page = {{210, 297}, {49, 10, 49, 10}};
    // The factor turns pixels at 96 per inch into points: 12 becomes 9 pt, and the title's 20
    // becomes 15 pt.
    QuickRep1.font = {QStringLiteral("宋体"), 12 * 72.0 / 96.0};
    const double width = 3 * kBox;

    QuickRep1.title.height = 20;
    QuickRep1.title.add(Element::label("QRLabel1", {0, 0, width, 10}, {})
                            .aligned(Align::Center, VAlign::Center)
                            .withFont({QStringLiteral("华文中宋"), 20 * 72.0 / 96.0, true}));
    QuickRep1.title.add(Element::label("QRLabel2", {0, 13, width, 6}, {}));

    // Header, detail and summary share these boxes, so their frames line up; the third runs from
    // 74 to 111 mm.
    const auto box = [](int i) { return QRectF(i * kBox, 0, kBox, kRow); };
    QuickRep1.columnHeader.height = kRow;
    const char* heads[] = {"QRLabel3", "QRLabel4", "QRLabel5"};
    const QString titles[] = {QStringLiteral("姓    名"), QStringLiteral("次数"), QStringLiteral("收费金额")};
    for (int i = 0; i < 3; ++i)
        QuickRep1.columnHeader.add(
            Element::label(heads[i], box(i), titles[i]).aligned(Align::Center, VAlign::Center).framed());

    QuickRep1.detail.height = kRow;
    QuickRep1.detail.add(
        Element::field("QRDBText1", box(0), "姓名").aligned(Align::Center, VAlign::Center).framed());
    QuickRep1.detail.add(
        Element::field("QRDBText2", box(1), "次数").aligned(Align::Center, VAlign::Center).framed());
    QuickRep1.detail.add(Element::field("QRDBText3", box(2), "收费金额", report::Format::fixed(2))
                             .aligned(Align::Center, VAlign::Center)
                             .framed());

    QuickRep1.summary.height = kRow;
    QuickRep1.summary.add(
        Element::label("QRLabel6", box(0), {}).aligned(Align::Center, VAlign::Center).framed());
    QuickRep1.summary.add(
        Element::sum("QRExpr1", box(1), "次数").aligned(Align::Center, VAlign::Center).framed());
    QuickRep1.summary.add(Element::sum("QRExpr2", box(2), "收费金额", report::Format::fixed(2))
                              .aligned(Align::Center, VAlign::Center)
                              .framed());
}

report::LaidOutReport TgzltjreportForm::layout(const Print& print, const db::Dataset& rows) {
    QuickRep1.element("QRLabel1").text = print.title;
    QuickRep1.element("QRLabel3").text = print.heading;
    QuickRep1.element("QRDBText1").column = print.nameField;
    QuickRep1.element("QRLabel2").text = "统计时间段：" + print.from + " 至 " + print.to;
    // A dataset that is not open counts as 0 records.
    QuickRep1.element("QRLabel6").text =
        QStringLiteral("记录数：%1").arg(rows.isOpen() ? rows.recordCount() : 0);
    QuickRep1.dataset = &rows;
    report::LaidOutReport laidOut = report::layoutReport(QuickRep1);
    // The report only borrows the rows. Clearing the pointer keeps the form from holding on to a
    // dataset that may be gone before its next use.
    QuickRep1.dataset = nullptr;
    return laidOut;
}

report::TDorpPreview* TgzltjreportForm::preview(const Print& print, const db::Dataset& rows) {
    return report::ShowReportPreview(layout(print, rows));
}

} // namespace kelb
