#include "inventory/docreport.h"

#include "platform/db/dataset.h"

namespace kelb::inventory {

using report::Element;
using report::fromPixels;

void addBoxedRow(report::Band& band, double yPx, double heightPx, const std::vector<Cell>& cells) {
    for (const Cell& c : cells) {
        const QRectF rect(fromPixels(c.fromPx), fromPixels(yPx), fromPixels(c.toPx - c.fromPx),
                          fromPixels(heightPx));
        Element e = c.sum     ? Element::sum(c.name, rect, c.text)
                    : c.field ? Element::field(c.name, rect, c.text)
                              : Element::label(c.name, rect, c.text);
        band.add(e.framed().aligned(report::Align::Center, report::VAlign::Center));
    }
}

report::LaidOutReport layoutDocument(report::Report& report, const db::Dataset& rows) {
    report.dataset = &rows;
    report::LaidOutReport laidOut = report::layoutReport(report);
    report.dataset = nullptr;
    return laidOut;
}

} // namespace kelb::inventory
