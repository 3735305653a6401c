#pragma once
// The printed account statement of both account windows ("客户财务表", "供货商财务表"): the partner's name
// under a head over both header rows, then two groups of three amount columns, each group under a head of
// its own; the record count (QRLabel13) under the names and the sums of the six amounts.
#include "documents/listlayout.h"

namespace kelb::accounts {

struct StatementReportNames {
    QString title;
    QString partnerTitle, partnerField;
    QString goodsGroup, financeGroup;
    QStringList amountTitles; // six
    QStringList amountFields; // six
};

class StatementReport : public documents::ListLayout {
public:
    explicit StatementReport(const StatementReportNames& names);
};

} // namespace kelb::accounts
