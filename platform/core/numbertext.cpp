/*
 * Rounds a number to 15 significant digits in scientific form, then places the decimal point by
 * hand from the exponent. The QVariant overload sends floating types through this and leaves other
 * types to their own text.
 */
#include "platform/core/numbertext.h"

#include <charconv>
#include <cmath>
#include <cstdlib>

namespace kelb {

namespace {
constexpr int kSignificantDigits = 15;
}

QString numberText(double value) {
    if (!std::isfinite(value) || std::fabs(value) >= 1e18) return QString::number(value, 'g', 17);
    // Also catches negative zero, which would otherwise come out as -0.
    if (value == 0) return QStringLiteral("0");
    // d.dddddddddddddde±x: the value rounded to 15 significant digits.
    char buf[64];
    // The precision counts digits after the point, so 14 gives 15 in all.
    const auto res =
        std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific, kSignificantDigits - 1);
    if (res.ec != std::errc()) return QString::number(value, 'g', kSignificantDigits);
    const std::string text(buf, res.ptr);
    const std::size_t e = text.find('e');
    const bool negative = text[0] == '-';
    std::string digits;
    for (std::size_t i = negative ? 1 : 0; i < e; ++i)
        if (text[i] != '.') digits += text[i];
    const int exponent = std::atoi(text.c_str() + e + 1);
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();

    std::string out = negative ? "-" : "";
    if (exponent < 0) {
        // 0.00125 is 1.25e-03: exponent -3 puts two zeros before the digits 125.
        out += "0." + std::string(std::size_t(-exponent - 1), '0') + digits;
    } else {
        const std::size_t whole = std::size_t(exponent) + 1;
        // 1200 has digits 12 and whole 4, so two zeros are added; 124.449 is split after three
        // digits.
        if (digits.size() <= whole) {
            out += digits + std::string(whole - digits.size(), '0');
        } else {
            out += digits.substr(0, whole) + "." + digits.substr(whole);
        }
    }
    return QString::fromLatin1(out.data(), int(out.size()));
}

QString numberText(const QVariant& value) {
    if (!value.isValid() || value.isNull()) return {};
    switch (value.typeId()) {
    case QMetaType::Double:
    case QMetaType::Float:
        return numberText(value.toDouble());
    default:
        return value.toString();
    }
}

} // namespace kelb
