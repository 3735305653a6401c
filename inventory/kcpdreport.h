#pragma once
// The printed stocktaking sheet "库存盘点单", and the column sheet the stocktaking prints share.
#include "platform/report/definition.h"
#include "platform/report/layout.h"
#include "reference/listshape.h"

namespace kelb::db {
class Dataset;
}
namespace kelb::report {
class TDorpPreview;
}

namespace kelb {

namespace inventory {
// A4 portrait: the centred title, bold column heads ("Head_<field>") over the fields ("Field_<field>"),
// a summary band starting with a rule; no print time.
report::Report countSheet(const QString& title, const std::vector<reference::ReportColumn>& columns);
// A sum of the field under its column in the summary band, on the band's first line.
void addSumUnder(report::Report& report, const std::vector<reference::ReportColumn>& columns,
                 const QString& field, const QString& name);
} // namespace inventory

class TkcpdreportForm {
public:
    TkcpdreportForm();

    report::Report QuickRep1;

    struct Header {
        QString number, warehouse, date, remark, operatorName;
    };
    // Fills the labels from the stocktaking and lays out its lines (the dataset's visible rows).
    report::LaidOutReport layout(const Header& header, const db::Dataset& lines);
    report::TDorpPreview* preview(const Header& header, const db::Dataset& lines);
};

} // namespace kelb
