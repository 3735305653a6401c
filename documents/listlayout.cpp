/*
 * Turns a list of column descriptions into a printable report and lays it out over a dataset. The
 * constructor takes the plain list report of its base class, renames its elements, outlines the
 * detail cells and replaces the summary with one row of cells placed on the column edges. Later
 * calls find the elements again by name, so a renamed head has to go through nameHead. layout
 * fills in the changing header texts and the count on each call, then binds the rows for that one
 * pass.
 */
#include "documents/listlayout.h"

#include "platform/core/clock.h"
#include "platform/db/dataset.h"
#include "platform/report/dorppreview.h"

#include <algorithm>
#include <stdexcept>

namespace kelb::documents {

namespace {
// A summed column and a plain figure set the same flag here; only the summary row below tells them
// apart.
std::vector<reference::ReportColumn> reportColumns(const std::vector<ListLayoutColumn>& columns) {
    std::vector<reference::ReportColumn> out;
    for (const ListLayoutColumn& c : columns)
        out.push_back({c.title, c.field, report::fromPixels(c.widthPx), c.summed || c.figure});
    return out;
}
} // namespace

ListLayout::ListLayout(const QString& title, const std::vector<ListLayoutColumn>& columns,
                       const QString& countLabel, const std::vector<SummaryFiller>& fillers,
                       double sideMarginMm, int countSpan)
    : ListReport(title, reportColumns(columns), true), m_countLabel(countLabel) {
    using report::Align;
    using report::Element;
    report::Report& r = QuickRep1;
    r.page.margins.setLeft(sideMarginMm);
    r.page.margins.setRight(sideMarginMm);
    const double width = r.page.size.width() - 2 * sideMarginMm;
    r.element("QRLabel1").rect.setWidth(width);
    report::Element& time = r.element("QRLabelTime");
    time.name = "QRLabel3";
    time.rect = {width - 100, time.rect.top(), 100, time.rect.height()};
    r.title.add(Element::label("QRLabel2", {0, time.rect.top(), width - 100, time.rect.height()}, {}));

    // The column edges, from the left margin.
    std::vector<double> edges{0};
    for (const ListLayoutColumn& c : columns)
        edges.push_back(edges.back() + report::fromPixels(c.widthPx));
    // There is one edge more than there are columns, so a span may end at the last column. With
    // widths 20, 30 and 40 the edges are 0, 20, 50, 90, and cell(1, 2) runs from 20 to 90. Fillers
    // are not clamped, so first + span must not exceed the column count.
    const auto cell = [&](int first, int span) {
        return QRectF(edges[size_t(first)], 0, edges[size_t(first + span)] - edges[size_t(first)],
                      r.detail.height);
    };

    int n = 0;
    for (const ListLayoutColumn& c : columns) {
        report::Element& field = r.element("Field_" + c.field);
        field.name = QStringLiteral("QRDBText%1").arg(++n);
        // A twelve-character document number fits its 80-pixel column at 8 points.
        field.font = report::Font{{}, 8};
        m_headNames.push_back("Head_" + c.field);
        r.detail.add(Element::shape(cell(n - 1, 1)));
    }

    // One row of outlined cells: the count, the fillers, the sums.
    r.summary.elements.clear();
    r.summary.height = r.detail.height;
    // With a single column the default span of 2 becomes 1; unclamped, cell would read past the
    // last edge.
    countSpan = std::min(countSpan, int(columns.size()));
    r.summary.add(Element::shape(cell(0, countSpan)));
    r.summary.add(Element::label(countLabel, cell(0, countSpan).adjusted(0.5, 0, -0.5, 0), {})
                      .aligned(Align::Left, report::VAlign::Center));
    int k = 0;
    for (const SummaryFiller& f : fillers) {
        r.summary.add(Element::shape(cell(f.first, f.span)));
        r.summary.add(Element::label(QStringLiteral("QRLabelDashes%1").arg(++k),
                                     cell(f.first, f.span).adjusted(0.5, 0, -0.5, 0), f.dashes)
                          .aligned(Align::Center, report::VAlign::Center));
    }
    for (int i = 0; i < int(columns.size()); ++i) {
        const ListLayoutColumn& c = columns[size_t(i)];
        if (!c.summed) continue;
        r.summary.add(Element::shape(cell(i, 1)));
        r.summary.add(Element::sum("Sum_" + c.field, cell(i, 1).adjusted(0.5, 0, -1.5, 0), c.field)
                          .aligned(Align::Right, report::VAlign::Center));
    }
}

// m_headNames holds one name per column, so its size serves as the column count.
report::Element& ListLayout::fieldElement(int n) {
    if (n < 1 || n > int(m_headNames.size())) throw std::out_of_range("no such column");
    return QuickRep1.element(QStringLiteral("QRDBText%1").arg(n));
}

report::Element& ListLayout::headElement(int n) {
    if (n < 1 || n > int(m_headNames.size())) throw std::out_of_range("no such column");
    return QuickRep1.element(m_headNames[size_t(n - 1)]);
}

// The element is looked up by its old name, so the stored name may change only afterwards.
void ListLayout::nameHead(int n, const QString& name) {
    headElement(n).name = name;
    m_headNames[size_t(n - 1)] = name;
}

// More names than columns throws from fieldElement once the existing columns are set. Sum cells
// keep the design field.
void ListLayout::setFields(const QStringList& columns) {
    for (int i = 0; i < columns.size(); ++i)
        fieldElement(i + 1).column = columns[i];
}

report::LaidOutReport ListLayout::layout(const db::Dataset& rows, const reference::ReportRange* range) {
    QuickRep1.element("QRLabel3").text = "打印时间：" + clock::now().toString("yyyy-MM-dd hh:mm:ss") + "    ";
    // Without a range the text is emptied, so the range of an earlier call does not stay on the
    // page.
    QuickRep1.element("QRLabel2").text =
        range ? rangeCaption + range->from + range->separator + range->to : QString();
    QuickRep1.element(m_countLabel).text =
        QStringLiteral("记录数：%1").arg(rows.isOpen() ? rows.recordCount() : 0);
    // The report borrows the rows for the layout alone; the pointer is cleared so that it cannot
    // outlive the caller's dataset.
    QuickRep1.dataset = &rows;
    report::LaidOutReport laidOut = report::layoutReport(QuickRep1);
    QuickRep1.dataset = nullptr;
    return laidOut;
}

report::TDorpPreview* ListLayout::preview(const db::Dataset& rows, const reference::ReportRange* range) {
    return report::ShowReportPreview(layout(rows, range));
}

} // namespace kelb::documents
