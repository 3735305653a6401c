#pragma once
// The printed goods list "商品基本信息": the goods list's visible rows (as filtered) with their count and the
// sum of their stock.
#include "platform/report/definition.h"
#include "platform/report/layout.h"

namespace kelb::db {
class Dataset;
}
namespace kelb::report {
class TDorpPreview;
}

namespace kelb {

class TspxxszreportForm {
public:
    TspxxszreportForm();

    report::Report QuickRep1;

    // Sets the print time and the record count from the list and lays out its visible rows.
    report::LaidOutReport layout(const db::Dataset& goods);
    // The same, shown in a new print preview.
    report::TDorpPreview* preview(const db::Dataset& goods);
};

} // namespace kelb
