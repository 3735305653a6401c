#pragma once
// The printed loss or surplus document: warehouse, date and number at the head, one boxed row per line with
// its remark, the sum of the quantities, the document remark, the handler and the operator. No price or
// amount is printed. The caller sets the labels.
#include "platform/report/definition.h"
#include "platform/report/layout.h"

namespace kelb::db {
class Dataset;
}

namespace kelb {

class TbsbyreportForm {
public:
    TbsbyreportForm();

    report::Report QuickRep1;

    void setLabel(const QString& name, const QString& text);
    report::LaidOutReport layout(const db::Dataset& lines);
    void preview(const db::Dataset& lines);
};

} // namespace kelb
