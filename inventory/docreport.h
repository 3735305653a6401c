#pragma once
// What the printed stock documents share: boxed rows of cells laid out in pixels, the layout of a report
// over one lines dataset, and the printed document whose head and summary name the number, date, handler,
// operator and remark.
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
    bool sum = false;     // the sum of the column over the printed rows
    bool numeric = false; // figures stand at the right of their box
};

// Adds one boxed row of cells at the band's top (y in pixels) with the given height in pixels.
void addBoxedRow(report::Band& band, double yPx, double heightPx, const std::vector<Cell>& cells);

// Lays the report out over the rows (the dataset's visible rows, in order).
report::LaidOutReport layoutDocument(report::Report& report, const db::Dataset& rows);

// A rectangle given in layout pixels.
QRectF pixels(double x, double y, double w, double h);

// One column of a document's line table: its head, the field of its detail cell and, on the summary's first
// line, the sum of the field (sumName) or a fixed text.
struct LineColumn {
    QString head;
    QString detailName;
    QString field;
    double fromPx;
    double toPx;
    QString summary;
    QString sumName = {};
    bool numeric = false; // a quantity: its figures, and its sum, right-aligned
};

// The printed document. Its labels: QRLabel1 the title, QRLabel10 the number, QRLabel11 the date, QRLabel9
// the handler, QRLabel32 the operator, QRLabel33 the remark; a document adds its own.
class DocumentReport {
public:
    struct Head {
        QString title, number, date, handler, operatorName, remark;
    };

    report::Report QuickRep1;

    // Sets a label's text.
    void setLabel(const QString& name, const QString& text);
    void fillHead(const Head& head);
    report::LaidOutReport layout(const db::Dataset& lines);
    // The same, shown in a new print preview.
    void preview(const db::Dataset& lines);

protected:
    // The column heads, one detail row per line and, in the summary, the first line ("汇总合计" across the
    // first two columns) and the remark line ("备    注" and QRLabel33 across the rest).
    void addLineTable(const std::vector<LineColumn>& columns);
};

} // namespace kelb::inventory
