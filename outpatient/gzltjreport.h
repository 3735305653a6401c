#pragma once
// "工作量统计表": the statistics table the three statistics windows print over the rows they show
// (ADODS_sftj): a name column, 次数 and 收费金额, with the row count and both sums under them.
#include "platform/report/definition.h"
#include "platform/report/layout.h"

namespace kelb::report {
class TDorpPreview;
}

namespace kelb {

class TgzltjreportForm {
public:
    TgzltjreportForm();

    // What a window sets before printing: QRLabel1, QRLabel3, the field of QRDBText1 and the range line.
    struct Print {
        QString title;
        QString heading;
        QString nameField;
        QString from, to;
    };
    report::LaidOutReport layout(const Print& print, const db::Dataset& rows);
    report::TDorpPreview* preview(const Print& print, const db::Dataset& rows);

    report::Report QuickRep1;
};

} // namespace kelb
