#pragma once
// The charge-range datasets of the charge queries (and of the statistics over the same charges): their SQL
// texts, and the narrowing filter of a query's department, cashier and patient-name boxes.
#include "platform/db/filter.h"

#include <QString>
#include <optional>

namespace kelb::outpatient {

// :begintime, :endtime as "yyyy-mm-dd", both ends included; :lsh a receipt number.
inline const QString kDeskChargesSql = QStringLiteral(
    "select * from [门诊收费] where [收费日期]>=:begintime and [收费日期]<=:endtime order by [收费日期]");
inline const QString kDeskChargeSql = QStringLiteral("select * from [门诊收费] where [流水号]=:lsh");
inline const QString kDeskChargeLinesSql = QStringLiteral("select * from [门诊收费明细] where [流水号]=:lsh");
inline const QString kRegistrationsSql = QStringLiteral(
    "select * from [门诊挂号] where [挂号日期]>=:begintime and [挂号日期]<=:endtime order by [挂号日期]");
inline const QString kItemisedChargesSql =
    QStringLiteral("select * from [划价收费] where [日期]>=:begintime and [日期]<=:endtime order by [日期]");
inline const QString kItemisedChargeSql = QStringLiteral("select * from [划价收费] where [流水号]=:lsh");
inline const QString kItemisedChargeLinesSql =
    QStringLiteral("select * from [划价收费明细] where [流水号]=:lsh");

// The receipt number that no charge has: a lines dataset opened for it is empty.
inline const QString kNoReceipt = QStringLiteral("XXXYYYZZZ");

// The rows whose department column equals `department`, whose cashier column equals `cashier` and whose
// 姓名 contains `name`, all trimmed; an empty value adds no condition (the boxes' "全部科室" and "全部人员"
// are passed empty). Nothing when no condition applies.
std::optional<db::Filter> ChargeFilter(const QString& departmentColumn, const QString& department,
                                       const QString& cashierColumn, const QString& cashier,
                                       const QString& name = {});

} // namespace kelb::outpatient
