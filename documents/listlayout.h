#pragma once
// The printed lists of the purchase, sales and account windows: a list report (title, print time, column
// heads over the fields, record count) with a date-range line under the title, every detail cell outlined,
// and a summary row of outlined cells: the record count over the first columns, fillers of dashes, and the
// sums of the amount columns. The caller may point the first columns' fields at the names its own query uses.
#include "reference/listshape.h"

#include <QStringList>
#include <vector>

namespace kelb::documents {

// A summary cell of dashes over `span` columns from column `first` (counting from 0).
struct SummaryFiller {
    int first;
    int span;
    QString dashes;
};

struct ListLayoutColumn {
    QString title;
    QString field;  // the design's data field
    double widthPx; // at 96 dpi
    bool summed = false;
    bool figure = false; // a price or other figure not summed: right-aligned as the summed ones are
};

class ListLayout : public reference::ListReport {
public:
    // Elements: the title "QRLabel1", the range line "QRLabel2", the print time "QRLabel3", the n-th column's
    // field "QRDBText<n>" under its head "Head_<design field>", the sums "Sum_<design field>", the record
    // count `countLabel` over the first two columns and the fillers "QRLabelDashes<n>" in their order.
    // countSpan: the columns the count covers (the account statements keep it under the partner's name).
    ListLayout(const QString& title, const std::vector<ListLayoutColumn>& columns, const QString& countLabel,
               const std::vector<SummaryFiller>& fillers, double sideMarginMm = 10, int countSpan = 2);

    // n counts from 1; out of range throws std::out_of_range.
    report::Element& fieldElement(int n);
    report::Element& headElement(int n);
    // Gives the n-th column's head a name of its own.
    void nameHead(int n, const QString& name);
    // The data fields of the first columns, in order.
    void setFields(const QStringList& columns);

    // The header lines of every printed list (the print time, the range line when given, "记录数：" with the
    // rows as filtered), then the rows.
    report::LaidOutReport layout(const db::Dataset& rows, const reference::ReportRange* range = nullptr);
    // What stands before the range (the account lists print "统计日期：").
    QString rangeCaption = QStringLiteral("查询日期：");
    report::TDorpPreview* preview(const db::Dataset& rows, const reference::ReportRange* range = nullptr);

private:
    QString m_countLabel;
    std::vector<QString> m_headNames;
};

} // namespace kelb::documents
