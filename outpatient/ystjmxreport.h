#pragma once
// "明细统计表": the desk-charge lines behind a doctor (ADOQ_kelbqb), one row per line, with the row count and
// the sum of 收费金额 under them.
#include "platform/report/definition.h"
#include "platform/report/layout.h"

namespace kelb::report {
class TDorpPreview;
}

namespace kelb {

class TystjmxreportForm {
public:
    TystjmxreportForm();

    report::LaidOutReport layout(const QString& title, const QString& range, const db::Dataset& lines);
    report::TDorpPreview* preview(const QString& title, const QString& range, const db::Dataset& lines);

    report::Report QuickRep1;
};

} // namespace kelb
