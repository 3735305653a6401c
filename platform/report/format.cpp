/*
 * Turns a report value into the text printed for it, and into the decimal that totals add up.
 * formatValue picks the path by the format's kind: numbers go through shownDecimal, the same
 * reading the sums use, and dates through formatDate. A value that cannot be read in the wanted
 * way falls back to its own text, so it still shows on the page.
 */
#include "platform/report/format.h"

#include "platform/core/decimal.h"
#include "platform/core/numbertext.h"

#include <QDateTime>

namespace kelb::report {

namespace {

QString formatNumber(const QVariant& v, const Format& f) {
    const std::optional<Decimal> d = shownDecimal(v);
    if (!d) return isNumeric(v) ? numberText(v) : v.toString(); // text in a number column prints unchanged
    return f.kind == Format::Kind::Fixed ? d->toString(f.decimals) : d->toString();
}

QString formatDate(const QVariant& v, const QString& pattern) {
    QDateTime moment;
    if (v.typeId() == QMetaType::QDateTime)
        moment = v.toDateTime();
    else if (v.typeId() == QMetaType::QDate)
        moment = v.toDate().startOfDay();
    else {
        // The longer pattern goes first, and each has to match the whole trimmed text. A day alone
        // becomes the start of that day, so under a pattern with hh:mm it normally prints 00:00.
        const QString text = v.toString().trimmed();
        moment = QDateTime::fromString(text, QStringLiteral("yyyy-MM-dd hh:mm:ss"));
        if (!moment.isValid()) {
            const QDate day = QDate::fromString(text, QStringLiteral("yyyy-MM-dd"));
            if (day.isValid()) moment = day.startOfDay();
        }
        if (!moment.isValid()) return v.toString();
    }
    return moment.toString(pattern);
}

} // namespace

std::optional<Decimal> shownDecimal(const QVariant& value) {
    if (!value.isValid() || value.isNull()) return std::nullopt;
    return Decimal::parse(isNumeric(value) ? numberText(value) : value.toString());
}

QString formatValue(const QVariant& value, const Format& format) {
    if (!value.isValid() || value.isNull()) return {};
    switch (format.kind) {
    case Format::Kind::Date:
        return formatDate(value, format.pattern);
    case Format::Kind::Fixed:
        return formatNumber(value, format);
    case Format::Kind::Plain:
        if (isNumeric(value)) return formatNumber(value, format);
        if (value.typeId() == QMetaType::QDate) return value.toDate().toString(QStringLiteral("yyyy-MM-dd"));
        return value.toString();
    }
    return value.toString();
}

} // namespace kelb::report
