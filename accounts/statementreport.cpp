/*
 * Builds a statement layout from a set of names: one name column and an amount column per field,
 * then a second header row for the two group heads. The constructor first lets ListLayout place a
 * single header row and then rearranges it.
 */
#include "accounts/statementreport.h"

namespace kelb::accounts {

namespace {
constexpr double kNamePx = 130;
constexpr double kAmountPx = 98;

std::vector<documents::ListLayoutColumn> statementColumns(const StatementReportNames& n) {
    std::vector<documents::ListLayoutColumn> columns{{n.partnerTitle, n.partnerField, kNamePx}};
    // The fields drive the loop; value(i) gives an empty title where the titles run short.
    for (int i = 0; i < n.amountFields.size(); ++i)
        columns.push_back({n.amountTitles.value(i), n.amountFields[i], kAmountPx, true});
    return columns;
}
} // namespace

StatementReport::StatementReport(const StatementReportNames& names)
    : ListLayout(names.title, statementColumns(names), "QRLabel13", {}, 10, 1) {
    using report::Align;
    using report::Element;
    using report::VAlign;
    report::Band& header = QuickRep1.columnHeader;
    const double row = header.height;
    header.height = 2 * row;
    // The name's head spans both rows, while heads 2 to 7, the six amounts, drop to the lower one.
    headElement(1).rect.setHeight(2 * row);
    for (int n = 2; n <= 7; ++n)
        headElement(n).rect.moveTop(row);
    const double name = report::fromPixels(kNamePx);
    // Three columns of 98 give 294 pixels, so the groups start at 130 and 424.
    const double group = 3 * report::fromPixels(kAmountPx);
    // A copy: adding to the band moves its elements.
    const report::Font font = headElement(1).font.value_or(report::Font{{}, 9, true});
    header.add(Element::label("QRLabelGoodsGroup", {name, 0, group, row}, names.goodsGroup)
                   .aligned(Align::Center, VAlign::Center)
                   .framed()
                   .withFont(font));
    header.add(Element::label("QRLabelFinanceGroup", {name + group, 0, group, row}, names.financeGroup)
                   .aligned(Align::Center, VAlign::Center)
                   .framed()
                   .withFont(font));
}

} // namespace kelb::accounts
