#pragma once
// What the printed stock documents share: boxed rows of cells laid out in pixels, and the layout of a report
// over one lines dataset.
#include "platform/report/definition.h"
#include "platform/report/layout.h"

#include <QString>
#include <vector>

namespace kelb::db {
class Dataset;
}

namespace kelb::inventory {

struct Cell {
    QString name; // element name; empty for a fixed caption
    QString text; // a label's text, or a data field's column when field is set
    double fromPx;
    double toPx;
    bool field = false;
    bool sum = false; // the sum of the column over the printed rows
};

// Adds one boxed row of cells at the band's top (y in pixels) with the given height in pixels.
void addBoxedRow(report::Band& band, double yPx, double heightPx, const std::vector<Cell>& cells);

// Lays the report out over the rows (the dataset's visible rows, in order).
report::LaidOutReport layoutDocument(report::Report& report, const db::Dataset& rows);

} // namespace kelb::inventory
