/*
 * Draws tables of boxed cells and lays a report out over a dataset. A form calls addLineTable()
 * once to get heading, detail and total rows from a single column list; for each print, fillHead()
 * writes the labels by name and preview() lays out the lines and shows them.
 */
#include "inventory/docreport.h"

#include "platform/db/dataset.h"
#include "platform/report/dorppreview.h"

namespace kelb::inventory {

using report::Element;
using report::fromPixels;

// `sum` is tested before `field`. For either of them c.text names a dataset column; otherwise it
// is printed as it stands. A cell from 80 to 240 starts at 80 and is 160 wide.
void addBoxedRow(report::Band& band, double yPx, double heightPx, const std::vector<Cell>& cells) {
    for (const Cell& c : cells) {
        const QRectF rect(fromPixels(c.fromPx), fromPixels(yPx), fromPixels(c.toPx - c.fromPx),
                          fromPixels(heightPx));
        Element e = c.sum     ? Element::sum(c.name, rect, c.text)
                    : c.field ? Element::field(c.name, rect, c.text)
                              : Element::label(c.name, rect, c.text);
        band.add(e.framed().aligned(c.numeric ? report::Align::Right : report::Align::Center,
                                    report::VAlign::Center));
    }
}

report::LaidOutReport layoutDocument(report::Report& report, const db::Dataset& rows) {
    report.dataset = &rows;
    report::LaidOutReport laidOut = report::layoutReport(report);
    // The report outlives the rows, so it keeps no pointer to them between layouts.
    report.dataset = nullptr;
    return laidOut;
}

QRectF pixels(double x, double y, double w, double h) {
    return {fromPixels(x), fromPixels(y), fromPixels(w), fromPixels(h)};
}

void DocumentReport::setLabel(const QString& name, const QString& text) {
    QuickRep1.element(name).text = text;
}

// All six labels must be in the form's layout; addLineTable() supplies QRLabel33.
void DocumentReport::fillHead(const Head& head) {
    setLabel("QRLabel1", head.title);
    setLabel("QRLabel10", head.number);
    setLabel("QRLabel11", head.date);
    setLabel("QRLabel9", head.handler);
    setLabel("QRLabel32", head.operatorName);
    setLabel("QRLabel33", head.remark);
}

report::LaidOutReport DocumentReport::layout(const db::Dataset& lines) {
    return layoutDocument(QuickRep1, lines);
}

void DocumentReport::preview(const db::Dataset& lines) {
    report::ShowReportPreview(layout(lines));
}

void DocumentReport::addLineTable(const std::vector<LineColumn>& columns) {
    std::vector<Cell> heads, details, totals;
    for (const LineColumn& c : columns) {
        heads.push_back({{}, c.head, c.fromPx, c.toPx});
        details.push_back({c.detailName, c.field, c.fromPx, c.toPx, true, false, c.numeric});
    }
    // At least two columns are needed, since at(1) throws otherwise. The total caption spans the
    // first two: with edges 0, 80 and 240 it runs from 0 to 240, and the loop starts at the third
    // column.
    const double split = columns.at(1).toPx, end = columns.back().toPx;
    totals.push_back({{}, "汇总合计", 0, split});
    for (size_t i = 2; i < columns.size(); ++i) {
        const LineColumn& c = columns[i];
        if (c.sumName.isEmpty())
            totals.push_back({{}, c.summary, c.fromPx, c.toPx});
        else
            totals.push_back({c.sumName, c.field, c.fromPx, c.toPx, false, true, c.numeric});
    }
    QuickRep1.columnHeader.height = fromPixels(24);
    addBoxedRow(QuickRep1.columnHeader, 0, 24, heads);
    QuickRep1.detail.height = fromPixels(22);
    addBoxedRow(QuickRep1.detail, 0, 22, details);
    report::Band& summary = QuickRep1.summary;
    summary.height = fromPixels(80);
    addBoxedRow(summary, 0, 22, totals);
    // The remark row keeps the same split, so its caption lines up under the total's. It ends at
    // 44 of the band's 80 pixels, leaving 36 for the form's signatures.
    addBoxedRow(summary, 22, 22, {{{}, "备    注", 0, split}, {"QRLabel33", {}, split, end}});
}

} // namespace kelb::inventory
