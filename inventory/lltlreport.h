#pragma once
// The printed transfer "库存调拨单": the two warehouses, handler, number and date at the head, one boxed row
// per line, the sum of the quantities, the remark and the operator. The caller sets the labels.
#include "platform/report/definition.h"
#include "platform/report/layout.h"

namespace kelb::db {
class Dataset;
}

namespace kelb {

class TlltlreportForm {
public:
    TlltlreportForm();

    report::Report QuickRep1;

    // Sets a label's text.
    void setLabel(const QString& name, const QString& text);
    report::LaidOutReport layout(const db::Dataset& lines);
    // The same, shown in a new print preview.
    void preview(const db::Dataset& lines);
};

} // namespace kelb
