/*
 * Lays out a small ticket whose captions, box and line are placed once in the constructor, while
 * the variable labels start empty and are filled by name. A print runs from the ticket's strings
 * through setText into the elements of the title band, then through the layout engine to the
 * preview. The label names are the link between the two halves, so an element renamed in the
 * constructor must be renamed in LayoutRegistrationTicket too.
 */
#include "outpatient/ghdreport.h"

#include "app/shell/session.h"
#include "platform/report/dorppreview.h"

namespace kelb {

namespace {
using report::Align;
using report::Element;
using report::VAlign;

constexpr double kWidth = 90; // 110 mm paper, 10 mm margins
} // namespace

TghdreportForm::TghdreportForm() {
    QuickRep1.page = report::PageSetup::custom(110, 92, 10);
    report::Band& t = QuickRep1.title;
    t.height = 60;
    t.add(Element::label("QRLabel9", QRectF(0, 0, kWidth, 7), {})
              .aligned(Align::Center, VAlign::Center)
              .withFont({{}, 12, true}));
    t.add(Element::label("QRLabel1", QRectF(0, 8, kWidth, 9), "门 诊 挂 号")
              .aligned(Align::Center, VAlign::Center)
              .withFont({{}, 16, true}));
    t.add(Element::line(QRectF(20, 18, kWidth - 40, 0), 0.4));

    t.add(Element::shape(QRectF(0, 21, kWidth, 30)));
    const char* captions[3] = {"挂号科室：", "挂号类型：", "挂号日期："};
    const char* values[3] = {"QRLabel5", "QRLabel6", "QRLabel7"};
    // The rows start at 23, 32 and 41 mm, so the last ends at 48, inside the box that closes at
    // 51. The arg yields QRLabel2 to QRLabel4, and each value starts at 30, where its caption (8
    // plus 22) ends.
    for (int i = 0; i < 3; ++i) {
        const double y = 23 + i * 9;
        t.add(Element::label(QStringLiteral("QRLabel%1").arg(2 + i), QRectF(8, y, 22, 7), captions[i])
                  .aligned(Align::Left, VAlign::Center)
                  .withFont({{}, 11}));
        t.add(Element::label(values[i], QRectF(30, y, kWidth - 34, 7), {})
                  .aligned(Align::Left, VAlign::Center)
                  .withFont({{}, 11}));
    }
    t.add(Element::label("QRLabel8", QRectF(0, 53, kWidth, 6), {}).aligned(Align::Left, VAlign::Center));
}

void TghdreportForm::setText(const QString& label, const QString& text) {
    QuickRep1.element(label).text = text;
}

QString TghdreportForm::text(const QString& label) const {
    return QuickRep1.element(label).text;
}

report::LaidOutReport TghdreportForm::layout() const {
    return report::layoutReport(QuickRep1);
}

report::LaidOutReport LayoutRegistrationTicket(const RegistrationTicket& ticket) {
    TghdreportForm form;
    form.setText("QRLabel9", session().OrgName);
    form.setText("QRLabel5", ticket.department);
    form.setText("QRLabel6", ticket.type);
    form.setText("QRLabel7", ticket.date);
    form.setText("QRLabel8", ticket.moment);
    return form.layout();
}

report::TDorpPreview* PrintRegistrationTicket(const RegistrationTicket& ticket) {
    return report::ShowReportPreview(LayoutRegistrationTicket(ticket));
}

} // namespace kelb
