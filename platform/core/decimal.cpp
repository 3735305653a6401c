#include "platform/core/decimal.h"

#include <charconv>
#include <stdexcept>

namespace kelb {

namespace {
constexpr int kMaxScale = 18;
}

Int128 Decimal::pow10(int n) {
    Int128 r = 1;
    for (int i = 0; i < n; ++i) r *= 10;
    return r;
}

Decimal Decimal::normalized(Int128 units, int scale) {
    while (scale > 0 && units % 10 == 0) {
        units /= 10;
        --scale;
    }
    if (scale > kMaxScale) {
        Decimal d(units, scale);
        return d.rounded(kMaxScale);
    }
    return Decimal(units, scale);
}

std::optional<Decimal> Decimal::parse(const QString& text) {
    const QString t = text.trimmed();
    if (t.isEmpty()) return std::nullopt;
    int i = 0;
    bool neg = false;
    if (t[0] == '-' || t[0] == '+') {
        neg = t[0] == '-';
        i = 1;
    }
    Int128 units = 0;
    int scale = 0, digits = 0;
    bool point = false, sawDigit = false;
    for (; i < t.size(); ++i) {
        const QChar c = t[i];
        if (c == '.' && !point) {
            point = true;
            continue;
        }
        if (c < '0' || c > '9') return std::nullopt;
        sawDigit = true;
        if (digits >= 36) return std::nullopt;
        units = units * 10 + (c.unicode() - '0');
        if (units != 0) ++digits;
        if (point) ++scale;
    }
    if (!sawDigit) return std::nullopt; // "-", "."
    if (scale > kMaxScale) return Decimal(neg ? -units : units, scale).rounded(kMaxScale);
    return normalized(neg ? -units : units, scale);
}

Decimal Decimal::fromDouble(double v) {
    char buf[64];
    auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::fixed);
    if (res.ec != std::errc()) return Decimal();
    return parse(QString::fromLatin1(buf, int(res.ptr - buf))).value_or(Decimal());
}

Decimal Decimal::fromVariant(const QVariant& v) {
    if (v.isNull() || !v.isValid()) return Decimal();
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::LongLong:
    case QMetaType::UInt:
    case QMetaType::Bool:
        return Decimal(v.toLongLong());
    case QMetaType::Double:
    case QMetaType::Float:
        return fromDouble(v.toDouble());
    default:
        return parse(v.toString()).value_or(Decimal());
    }
}

Decimal Decimal::operator+(const Decimal& o) const {
    const int s = std::max(m_scale, o.m_scale);
    return normalized(m_units * pow10(s - m_scale) + o.m_units * pow10(s - o.m_scale), s);
}

Decimal Decimal::operator-(const Decimal& o) const { return *this + (-o); }

Decimal Decimal::operator-() const { return Decimal(-m_units, m_scale); }

Decimal Decimal::operator*(const Decimal& o) const { return normalized(m_units * o.m_units, m_scale + o.m_scale); }

Decimal Decimal::rounded(int decimals, Rounding mode) const {
    if (decimals >= m_scale) return *this;
    const Int128 div = pow10(m_scale - decimals);
    Int128 q = m_units / div;
    Int128 r = m_units % div; // same sign as m_units
    const Int128 absR = r < 0 ? -r : r;
    const Int128 twice = absR * 2;
    bool up = false;
    if (twice > div)
        up = true;
    else if (twice == div)
        up = mode == Rounding::HalfAwayFromZero || (q % 2 != 0);
    if (up) q += m_units < 0 ? -1 : 1;
    return normalized(q, decimals);
}

Decimal Decimal::divided(const Decimal& o, int decimals, Rounding mode) const {
    if (o.m_units == 0) throw std::domain_error("division by zero");
    // Scale the dividend so that the quotient carries two extra digits beyond `decimals`, then round.
    const int extra = decimals + 2;
    const int shift = extra + o.m_scale - m_scale;
    Int128 num = m_units, den = o.m_units;
    if (shift >= 0)
        num *= pow10(shift);
    else
        den *= pow10(-shift);
    Int128 q = num / den;
    const bool inexact = num % den != 0;
    // A remainder below the kept digits must still push an exact half upwards.
    if (inexact) q = q * 10 + (((num < 0) != (den < 0)) ? -1 : 1);
    Decimal d = normalized(q, inexact ? extra + 1 : extra);
    return d.rounded(decimals, mode);
}

std::strong_ordering Decimal::operator<=>(const Decimal& o) const {
    const int s = std::max(m_scale, o.m_scale);
    const Int128 a = m_units * pow10(s - m_scale), b = o.m_units * pow10(s - o.m_scale);
    if (a < b) return std::strong_ordering::less;
    if (a > b) return std::strong_ordering::greater;
    return std::strong_ordering::equal;
}

QString Decimal::toString(int decimals) const {
    Decimal d = *this;
    int places = m_scale;
    if (decimals >= 0) {
        d = rounded(decimals);
        places = decimals;
    }
    Int128 u = d.m_units < 0 ? -d.m_units : d.m_units;
    u *= pow10(places - d.m_scale);
    QString digits;
    if (u == 0) digits = "0";
    while (u > 0) {
        digits.prepend(QChar('0' + int(u % 10)));
        u /= 10;
    }
    if (places > 0) {
        while (digits.size() <= places) digits.prepend('0');
        digits.insert(digits.size() - places, '.');
    }
    if (d.m_units < 0) digits.prepend('-');
    return digits;
}

double Decimal::toDouble() const { return toString().toDouble(); }

bool isNumeric(const QVariant& v) {
    switch (v.typeId()) {
    case QMetaType::Int:
    case QMetaType::UInt:
    case QMetaType::LongLong:
    case QMetaType::ULongLong:
    case QMetaType::Double:
    case QMetaType::Float:
        return true;
    default:
        return false;
    }
}

Decimal lineAmount(const Decimal& price, const Decimal& quantity) {
    return (price * quantity).rounded(2, Rounding::HalfEven);
}

} // namespace kelb
