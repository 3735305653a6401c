/*
 * Defines a bordered table report of charge lines and fills it for a given dataset. The
 * constructor builds the fixed parts once from kColumns: title, header cells, detail cells and a
 * summary row. layout() then sets the variable texts, binds the dataset for the length of the
 * layout and returns the finished pages, which preview() displays. Elements are found again by
 * name, so the names in the constructor and in layout() must agree.
 */
#include "outpatient/ystjmxreport.h"

#include "platform/db/dataset.h"
#include "platform/report/dorppreview.h"

namespace kelb {

namespace {
constexpr double kRow = 6;
struct Column {
    const char* field;
    double width; // mm
};
// Each name serves as the column heading and as the dataset field to read, so it must match the
// query's column title exactly. The widths add up to 190.6 mm on a page 210 wide; a wider column
// has to take its space from another.
const Column kColumns[] = {{"收费日期", 21.2}, {"流水号", 21.2},   {"患者姓名", 18.5},
                           {"诊疗科室", 18.5}, {"接诊医师", 18.5}, {"收费项目", 31.8},
                           {"收费金额", 18.5}, {"收费时间", 21.2}, {"收费员", 21.2}};
} // namespace

TystjmxreportForm::TystjmxreportForm() {
    using report::Align;
    using report::Element;
    using report::VAlign;
    QuickRep1.page = {{210, 297}, {9, 10, 9, 10}};
    // The factor 72/96 turns pixels at 96 per inch into points: 12 becomes 9 here, and the title's
    // 20 becomes 15.
    QuickRep1.font = {QStringLiteral("宋体"), 12 * 72.0 / 96.0};
    double width = 0;
    for (const Column& c : kColumns)
        width += c.width;

    QuickRep1.title.height = 20;
    QuickRep1.title.add(Element::label("QRLabel1", {0, 0, width, 10}, QStringLiteral("医师统计明细表"))
                            .aligned(Align::Center, VAlign::Center)
                            .withFont({QStringLiteral("华文中宋"), 20 * 72.0 / 96.0, true}));
    QuickRep1.title.add(Element::label("QRLabel2", {0, 13, width, 6}, {}).aligned(Align::Center));

    QuickRep1.columnHeader.height = kRow;
    QuickRep1.detail.height = kRow;
    double x = 0, amountX = 0;
    for (const Column& c : kColumns) {
        const QString field = QString::fromUtf8(c.field);
        const QRectF cell(x, 0, c.width, kRow);
        QuickRep1.columnHeader.add(
            Element::label("Head_" + field, cell, field).aligned(Align::Center, VAlign::Center).framed());
        const bool amount = field == QStringLiteral("收费金额");
        // Remembers the left edge of the amount column so that the total can stand under it. With
        // the present widths this is 21.2 + 21.2 + 3 × 18.5 + 31.8 = 129.7.
        if (amount) amountX = x;
        QuickRep1.detail.add(Element::field("Field_" + field, cell, field,
                                            amount ? report::Format::fixed(2) : report::Format::plain())
                                 .aligned(amount ? Align::Right : Align::Center, VAlign::Center)
                                 .framed());
        x += c.width;
    }

    QuickRep1.summary.height = kRow;
    // An empty framed label draws the border of the whole row; the texts placed over it have no
    // frames of their own.
    QuickRep1.summary.add(Element::label({}, {0, 0, width, kRow}, {}).framed());
    QuickRep1.summary.add(
        Element::label("QRLabel13", {1, 0, 60, kRow}, {}).aligned(Align::Left, VAlign::Center));
    QuickRep1.summary.add(
        Element::label("QRLabel14", {amountX - 22, 0, 22, kRow}, QStringLiteral("收费合计："))
            .aligned(Align::Right, VAlign::Center));
    // The width 18.5 repeats that of 收费金额 in kColumns; change both together, or the total no
    // longer lines up with its column.
    QuickRep1.summary.add(
        Element::sum("QRExpr1", {amountX, 0, 18.5, kRow}, "收费金额", report::Format::fixed(2))
            .aligned(Align::Right, VAlign::Center));
}

report::LaidOutReport TystjmxreportForm::layout(const QString& title, const QString& range,
                                                const db::Dataset& lines) {
    QuickRep1.element("QRLabel1").text = title;
    QuickRep1.element("QRLabel2").text = range;
    QuickRep1.element("QRLabel13").text =
        QStringLiteral("记录数：%1").arg(lines.isOpen() ? lines.recordCount() : 0);
    QuickRep1.dataset = &lines;
    report::LaidOutReport laidOut = report::layoutReport(QuickRep1);
    // The report keeps just a pointer to the caller's dataset, so it is cleared once the pages are
    // laid out; the dataset may be gone before this object is.
    QuickRep1.dataset = nullptr;
    return laidOut;
}

report::TDorpPreview* TystjmxreportForm::preview(const QString& title, const QString& range,
                                                 const db::Dataset& lines) {
    return report::ShowReportPreview(layout(title, range, lines));
}

} // namespace kelb
