#pragma once
// How a value is written on a report: as it is, with a fixed number of decimals, or as a date.
#include "platform/core/decimal.h"

#include <QString>
#include <QVariant>
#include <optional>

namespace kelb::report {

struct Format {
    enum class Kind { Plain, Fixed, Date };
    Kind kind = Kind::Plain;
    int decimals = 0;
    QString pattern; // QDateTime pattern for Kind::Date

    static Format plain() { return {}; }
    // "0.00" is fixed(2), "0.0000" is fixed(4).
    static Format fixed(int decimals) { return {Kind::Fixed, decimals, {}}; }
    static Format date(const QString& pattern = QStringLiteral("yyyy-MM-dd")) {
        return {Kind::Date, 0, pattern};
    }
};

// The number a value shows as (its numberText read as a decimal), or nullopt for NULL and for text that is
// not a number. Printed sums add these, so that a total matches the figures printed above it.
std::optional<Decimal> shownDecimal(const QVariant& value);

// NULL writes as empty text. Numbers are written from their numberText (plain: as it is; fixed: rounded half
// to even to the places asked). A date format reads 'yyyy-mm-dd' or 'yyyy-mm-dd hh:mm:ss' text; text that is
// neither prints as it is.
QString formatValue(const QVariant& value, const Format& format);

} // namespace kelb::report
