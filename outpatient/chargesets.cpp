/*
 * Builds the narrowing filter of a charge query from one condition per non-blank value, joined so
 * that a row must meet all of them.
 */
#include "outpatient/chargesets.h"

namespace kelb::outpatient {

std::optional<db::Filter> ChargeFilter(const QString& departmentColumn, const QString& department,
                                       const QString& cashierColumn, const QString& cashier,
                                       const QString& name) {
    std::vector<db::Filter> parts;
    if (!department.trimmed().isEmpty())
        parts.push_back(db::Filter::equals(departmentColumn, department.trimmed()));
    if (!cashier.trimmed().isEmpty()) parts.push_back(db::Filter::equals(cashierColumn, cashier.trimmed()));
    if (!name.trimmed().isEmpty())
        parts.push_back(db::Filter::contains(QStringLiteral("姓名"), name.trimmed()));
    // No value at all gives nullopt, the same value that clears a dataset's filter, rather than a
    // conjunction with no parts.
    if (parts.empty()) return std::nullopt;
    return db::Filter::all(std::move(parts));
}

} // namespace kelb::outpatient
