/*
 * Turns column descriptions into a printable list report and previews it. The constructor fits the
 * title, time, range and summary elements to the page width and remembers the element names by
 * position, which is how callers reach single columns later.
 */
#include "purchasing/listlayout.h"

#include "platform/report/dorppreview.h"

#include <stdexcept>

namespace kelb::purchasing {

namespace {
std::vector<reference::ReportColumn> reportColumns(const std::vector<ListLayoutColumn>& columns) {
    std::vector<reference::ReportColumn> out;
    for (const ListLayoutColumn& c : columns)
        out.push_back({c.title, c.field, report::fromPixels(c.widthPx), c.summed});
    return out;
}
} // namespace

ListLayout::ListLayout(const QString& title, const std::vector<ListLayoutColumn>& columns, double sideMarginMm)
    : ListReport(title, reportColumns(columns), true) {
    using report::Align;
    using report::Element;
    report::Report& r = QuickRep1;
    r.page.margins.setLeft(sideMarginMm);
    r.page.margins.setRight(sideMarginMm);
    // A page 210 wide with side margins of 10 leaves 190: the range text gets the left 90 and the
    // time the right 100.
    const double width = r.page.size.width() - 2 * sideMarginMm;
    r.element("QRLabel1").rect.setWidth(width);
    report::Element& time = r.element("QRLabelTime");
    time.rect = {width - 100, time.rect.top(), 100, time.rect.height()};
    r.title.add(Element::label("QRLabelRange", {0, time.rect.top(), width - 100, time.rect.height()}, {}));

    r.summary.elements.front().rect.setWidth(width); // the rule over the summary
    // x moves on for each column, summed or not, so a sum stands under its own column. At x = 40
    // and width 20 it runs from 40.5 to 59.5.
    double x = 0;
    for (const ListLayoutColumn& c : columns) {
        const double w = report::fromPixels(c.widthPx);
        // A twelve-character document number fits its 80-pixel column at 8 points.
        r.element("Field_" + c.field).font = report::Font{{}, 8};
        m_fieldNames.push_back("Field_" + c.field);
        m_headNames.push_back("Head_" + c.field);
        if (c.summed)
            r.summary.add(Element::sum("Sum_" + c.field, {x + 0.5, 3, w - 1, 6}, c.field).aligned(Align::Right));
        x += w;
    }
}

// Columns count from 1, so n = 1 reads index 0; 0 or a number past the last column throws.
report::Element& ListLayout::fieldElement(int n) {
    if (n < 1 || n > int(m_fieldNames.size())) throw std::out_of_range("no such column");
    return QuickRep1.element(m_fieldNames[size_t(n - 1)]);
}

report::Element& ListLayout::headElement(int n) {
    if (n < 1 || n > int(m_headNames.size())) throw std::out_of_range("no such column");
    return QuickRep1.element(m_headNames[size_t(n - 1)]);
}

// Rebinds columns from the left while the element names stay the same. A shorter list leaves the
// rest unchanged; a longer one throws after the existing columns are already rebound.
void ListLayout::setFields(const QStringList& columns) {
    for (int i = 0; i < columns.size(); ++i)
        fieldElement(i + 1).column = columns[i];
}

report::LaidOutReport ListLayout::layout(const db::Dataset& rows, const reference::ReportRange* range) {
    // Empties the range text first, so that a layout without a range does not print the one from
    // an earlier call.
    QuickRep1.element("QRLabelRange").text.clear();
    return reference::LayoutListReport(QuickRep1, rows, range);
}

report::TDorpPreview* ListLayout::preview(const db::Dataset& rows, const reference::ReportRange* range) {
    return report::ShowReportPreview(layout(rows, range));
}

} // namespace kelb::purchasing
