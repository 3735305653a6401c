/*
 * Builds the receipt page as a band of named labels and fills them from a ChargeReceipt. The
 * constructor places the frames and labels; FillChargeReceipt then writes into the labels by name,
 * and layout() hands the filled report to the layout engine. The names are the only link between
 * the two halves, so a label renamed in the constructor must be renamed in the filling too.
 * LayoutChargeReceipt and PrintChargeReceipt run these steps on a form of their own.
 */
#include "outpatient/kelbreport.h"

#include "app/shell/chineseupper.h"
#include "app/shell/session.h"
#include "platform/report/dorppreview.h"

namespace kelb {

namespace {

using report::Align;
using report::Element;
using report::VAlign;

// The constructor and FillChargeReceipt both count by this and name the cells QRLabel14 to
// QRLabel28. QRLabel29 is the total, so a sixteenth cell would clash with it.
constexpr int kCells = 15;
constexpr double kWidth = 96; // 110 mm paper, 7 mm margins

// A framed box with its text centred in it.
void box(report::Band& band, const QString& name, double x, double y, double w, double h, const QString& text,
         Align align = Align::Center) {
    band.add(Element::shape(QRectF(x, y, w, h)));
    // The label is inset by 0.8 on both sides so that left- and right-aligned text keeps off the
    // frame.
    band.add(Element::label(name, QRectF(x + 0.8, y, w - 1.6, h), text).aligned(align, VAlign::Center));
}

} // namespace

TkelbreportForm::TkelbreportForm() {
    // Less the margins this leaves 96 by 78 mm, which are kWidth and the band height below; the
    // three have to change together.
    QuickRep1.page = report::PageSetup::custom(110, 92, 7);
    const report::Font titleFont{{}, 14, true};
    const report::Font cellFont{{}, 8};

    report::Band& t = QuickRep1.title;
    t.height = 78;
    t.add(Element::label("QRLabel1", QRectF(0, 0, kWidth, 7), {})
              .aligned(Align::Center, VAlign::Center)
              .withFont(titleFont));
    t.add(Element::label("QRLabel2", QRectF(0, 8, kWidth, 5), "专 用 票 据")
              .aligned(Align::Center, VAlign::Center)
              .withFont({{}, 10, true}));
    t.add(Element::line(QRectF(0, 14, kWidth, 0), 0.4));

    // 科室, 姓名, 流水号 with their values.
    const double row1 = 16, rowHeight = 7;
    box(t, "QRLabel3", 0, row1, 11, rowHeight, "科  室");
    box(t, "QRLabel11", 11, row1, 17, rowHeight, {});
    box(t, "QRLabel4", 28, row1, 11, rowHeight, "姓  名");
    box(t, "QRLabel12", 39, row1, 21, rowHeight, {});
    box(t, "QRLabel5", 60, row1, 12, rowHeight, "流水号");
    box(t, "QRLabel13", 72, row1, 24, rowHeight, {});

    // 收费内容: three columns of five cells, filled column by column.
    const double content = 24, cellHeight = 5.4, cellWidth = kWidth / 3;
    // The frame holds a caption of 5, five rows of 5.4 and 1 to spare, so it runs from 24 to 57.
    t.add(Element::shape(QRectF(0, content, kWidth, 5 + 5 * cellHeight + 1)));
    t.add(Element::label("QRLabel6", QRectF(1, content, 30, 5), "收费内容：")
              .aligned(Align::Left, VAlign::Center));
    for (int k = 0; k < kCells; ++k) {
        // k = 7 gives column 1, row 2: QRLabel21 at x = 33, y = 39.8.
        const int column = k / 5, row = k % 5;
        t.add(Element::label(
                  QStringLiteral("QRLabel%1").arg(14 + k),
                  QRectF(1 + column * cellWidth, content + 5 + row * cellHeight, cellWidth - 2, cellHeight),
                  {})
                  .aligned(Align::Left, VAlign::Center)
                  .withFont(cellFont));
    }

    // 合计 and 大写.
    const double sums = content + 5 + 5 * cellHeight + 2;
    // sums is 24 + 5 + 27 + 2 = 58, just under the content frame.
    box(t, "QRLabel7", 0, sums, 12, rowHeight, "合  计");
    box(t, "QRLabel29", 12, sums, 20, rowHeight, {}, Align::Right);
    box(t, "QRLabel8", 32, sums, 12, rowHeight, "大  写");
    box(t, "QRLabel30", 44, sums, 52, rowHeight, {}, Align::Left);

    // foot comes to 67, and its labels end at 72 within the band's 78.
    const double foot = sums + rowHeight + 2;
    t.add(
        Element::label("QRLabel9", QRectF(0, foot, 14, 5), "收费员：").aligned(Align::Left, VAlign::Center));
    t.add(Element::label("QRLabel31", QRectF(14, foot, 30, 5), {}).aligned(Align::Left, VAlign::Center));
    t.add(Element::label("QRLabel10", QRectF(50, foot, 18, 5), "收费日期：")
              .aligned(Align::Left, VAlign::Center));
    t.add(Element::label("QRLabel32", QRectF(68, foot, 28, 5), {}).aligned(Align::Left, VAlign::Center));
}

void TkelbreportForm::setText(const QString& label, const QString& text) {
    QuickRep1.element(label).text = text;
}

QString TkelbreportForm::text(const QString& label) const {
    return QuickRep1.element(label).text;
}

report::LaidOutReport TkelbreportForm::layout() const {
    return report::layoutReport(QuickRep1);
}

void FillChargeReceipt(TkelbreportForm& form, const ChargeReceipt& r) {
    form.setText("QRLabel1", session().OrgName + r.kind);
    form.setText("QRLabel11", r.department);
    form.setText("QRLabel12", r.patient);
    form.setText("QRLabel13", r.number);
    // The total is the caller's and is not added up from the cells, so it can cover lines beyond
    // the fifteenth that do not print.
    form.setText("QRLabel29", r.total.toString(2));
    QString capitals;
    AmountToChineseUpper(0, capitals, r.total);
    form.setText("QRLabel30", QStringLiteral("人民币") + capitals);
    form.setText("QRLabel31", r.cashier);
    form.setText("QRLabel32", r.date);
    for (int k = 0; k < kCells; ++k) {
        const QString cell = QStringLiteral("QRLabel%1").arg(14 + k);
        // Blanking first means that a form filled again keeps no text from a longer receipt.
        form.setText(cell, {});
        if (k < int(r.lines.size()))
            form.setText(cell, r.lines[size_t(k)].first + QStringLiteral("：") +
                                   r.lines[size_t(k)].second.toString(2));
    }
}

report::LaidOutReport LayoutChargeReceipt(const ChargeReceipt& receipt) {
    TkelbreportForm form;
    FillChargeReceipt(form, receipt);
    return form.layout();
}

report::TDorpPreview* PrintChargeReceipt(const ChargeReceipt& receipt) {
    return report::ShowReportPreview(LayoutChargeReceipt(receipt));
}

} // namespace kelb
