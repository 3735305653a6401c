#pragma once
// The printed lists of the purchase and account windows: a list report (title, print time, column heads over
// the fields, record count) with a date-range line under the title and sums of the amount columns in the
// summary. The caller may point the first columns' fields at the names its own query uses.
#include "reference/listshape.h"

#include <QStringList>
#include <vector>

namespace kelb::purchasing {

struct ListLayoutColumn {
    QString title;
    QString field;   // the design's data field
    double widthPx;  // at 96 dpi
    bool summed = false;
};

class ListLayout : public reference::ListReport {
public:
    // The range line is "QRLabelRange", the print time "QRLabelTime", the count "QRLabelCount"; the n-th
    // column's head and field are headElement(n) and fieldElement(n), its sum "Sum_<design field>".
    ListLayout(const QString& title, const std::vector<ListLayoutColumn>& columns, double sideMarginMm = 10);

    // n counts from 1; out of range throws std::out_of_range.
    report::Element& fieldElement(int n);
    report::Element& headElement(int n);
    // The data fields of the first columns, in order.
    void setFields(const QStringList& columns);

    // Print time, the range line (left empty without a range), the count of the visible rows, then the rows.
    report::LaidOutReport layout(const db::Dataset& rows, const reference::ReportRange* range = nullptr);
    report::TDorpPreview* preview(const db::Dataset& rows, const reference::ReportRange* range = nullptr);

private:
    std::vector<QString> m_fieldNames;
    std::vector<QString> m_headNames;
};

} // namespace kelb::purchasing
