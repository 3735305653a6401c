/*
 * Implements exact decimal arithmetic on a 128-bit integer of units and a scale, the value being
 * units / 10^scale. Results pass through normalized(), which strips trailing zeros and limits the
 * scale to 18. Sums align the scales, products go through a 256-bit intermediate, and quotients
 * carry extra digits before rounding. Results too large to hold throw std::overflow_error, whereas
 * comparison copes with such sizes without throwing.
 */
#include "platform/core/decimal.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <stdexcept>

namespace kelb {

namespace {
// 10^18 is below 2^64, which operator* needs: two full scales add up to 36, and the excess of 18
// is removed by one Wide::divide().
constexpr int kMaxScale = 18;
constexpr int kMaxPower = 38; // 10^38 < 2^127 - 1 < 10^39
__extension__ typedef unsigned __int128 UInt128;
// Values stay within ±(2^127 - 1), so that negating one never overflows.
constexpr Int128 kMaxUnits = Int128(~UInt128(0) >> 1);

[[noreturn]] void overflow() { throw std::overflow_error("decimal overflow"); }

Int128 checkedMul(Int128 a, Int128 b) {
    Int128 r;
    // The builtin accepts -2^127, which has no positive counterpart, so that value is rejected
    // separately.
    if (__builtin_mul_overflow(a, b, &r) || r < -kMaxUnits) overflow();
    return r;
}

Int128 checkedAdd(Int128 a, Int128 b) {
    Int128 r;
    if (__builtin_add_overflow(a, b, &r) || r < -kMaxUnits) overflow();
    return r;
}

UInt128 magnitude(Int128 v) { return v < 0 ? UInt128(-v) : UInt128(v); }

// a × b as four 64-bit limbs, least significant first.
struct Wide {
    std::uint64_t limb[4] = {0, 0, 0, 0};

    // Each operand is split into 64-bit halves, and the four partial products are added at the
    // limb their weight calls for: low × low at 0, the mixed ones at 1, high × high at 2.
    static Wide product(UInt128 a, UInt128 b) {
        const std::uint64_t a0 = std::uint64_t(a), a1 = std::uint64_t(a >> 64);
        const std::uint64_t b0 = std::uint64_t(b), b1 = std::uint64_t(b >> 64);
        Wide w;
        w.addAt(0, UInt128(a0) * b0);
        w.addAt(1, UInt128(a0) * b1);
        w.addAt(1, UInt128(a1) * b0);
        w.addAt(2, UInt128(a1) * b1);
        return w;
    }
    void addAt(int at, UInt128 v) {
        for (int i = at; i < 4 && v != 0; ++i) {
            const UInt128 sum = UInt128(limb[i]) + std::uint64_t(v);
            limb[i] = std::uint64_t(sum);
            // The upper half of v and the carry move on to the next limb. Together they are at
            // most 2^64, so this sum cannot overflow.
            v = (v >> 64) + (sum >> 64);
        }
    }
    // Divides in place by d (< 2^64); returns the remainder.
    std::uint64_t divide(std::uint64_t d) {
        UInt128 rem = 0;
        for (int i = 3; i >= 0; --i) {
            // Long division from the top limb down. The remainder is below d, so `cur` fits 128
            // bits and its quotient fits one limb.
            const UInt128 cur = (rem << 64) | limb[i];
            limb[i] = std::uint64_t(cur / d);
            rem = cur % d;
        }
        return std::uint64_t(rem);
    }
    // The top bit of limb 1 must be clear too, since value() is converted to a signed 128-bit
    // number.
    bool fits() const { return limb[3] == 0 && limb[2] == 0 && (limb[1] >> 63) == 0; }
    UInt128 value() const { return (UInt128(limb[1]) << 64) | limb[0]; }
};
} // namespace

Int128 Decimal::pow10(int n) {
    if (n < 0 || n > kMaxPower) overflow();
    Int128 r = 1;
    for (int i = 0; i < n; ++i) r *= 10;
    return r;
}

// Gives equal values one form: 1500 units at scale 3 become 15 at scale 1, and zero ends at scale
// 0. A scale still above 18 is rounded, and rounded() comes back here with 18, so the recursion
// stops.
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

// Accepts an optional sign, digits and one point, as in "5." or ".5"; exponents and group
// separators give nullopt. "-12.50" is read as 1250 units at scale 2 and normalized to -125 at
// scale 1.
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
        // Counting starts at the first nonzero digit, so leading zeros are free. Up to 36
        // significant digits stay below 10^36, which keeps the unchecked step below from
        // overflowing.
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
    if (!std::isfinite(v)) overflow();
    if (v == 0) return Decimal();
    // The shortest digits that read back as v, and their exponent: d.ddddde±x.
    char buf[64];
    const auto res = std::to_chars(buf, buf + sizeof buf, v, std::chars_format::scientific);
    if (res.ec != std::errc()) overflow();
    const char* p = buf;
    const bool neg = *p == '-';
    if (neg) ++p;
    Int128 units = 0;
    int digits = 0;
    for (; p < res.ptr && *p != 'e'; ++p) {
        if (*p == '.') continue;
        units = units * 10 + (*p - '0');
        ++digits;
    }
    int exponent = 0;
    // std::from_chars does not accept a leading plus sign, so it is stepped over; a minus is left
    // for it to read.
    if (p < res.ptr) std::from_chars(p + 1 + (p[1] == '+'), res.ptr, exponent);
    const int shift = exponent - (digits - 1); // value = units × 10^shift
    if (neg) units = -units;
    if (shift >= 0) return normalized(checkedMul(units, pow10(shift)), 0);
    return normalized(units, -shift);
}

// Null, invalid and unparsable values all become zero, so a caller who must tell them apart has to
// test first. ULongLong goes through its text in the default case, because toLongLong() could not
// hold its upper half.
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
    // Both operands are brought to the larger scale: 1.5 + 0.25 is 150 + 25 = 175 units at scale
    // 2. The alignment itself can overflow, and then throws.
    return normalized(checkedAdd(checkedMul(m_units, pow10(s - m_scale)), checkedMul(o.m_units, pow10(s - o.m_scale))),
                      s);
}

Decimal Decimal::operator-(const Decimal& o) const { return *this + (-o); }

Decimal Decimal::operator-() const { return Decimal(-m_units, m_scale); }

Decimal Decimal::operator*(const Decimal& o) const {
    // The full product has up to 254 bits; it is rounded to 18 decimals before it must fit again.
    Wide w = Wide::product(magnitude(m_units), magnitude(o.m_units));
    int scale = m_scale + o.m_scale;
    if (scale > kMaxScale) {
        const std::uint64_t div = std::uint64_t(pow10(scale - kMaxScale));
        const UInt128 twice = UInt128(w.divide(div)) * 2;
        // Rounds half to even on the magnitude; the sign is applied afterwards. 15 units at scale
        // 19 leave 1 with remainder 5, an exact half on an odd digit, so the result is 2 at scale
        // 18.
        if (twice > div || (twice == div && (w.limb[0] & 1) != 0)) w.addAt(0, 1);
        scale = kMaxScale;
    }
    if (!w.fits()) overflow();
    const Int128 units = Int128(w.value());
    return normalized((m_units < 0) != (o.m_units < 0) ? -units : units, scale);
}

Decimal Decimal::rounded(int decimals, Rounding mode) const {
    if (decimals >= m_scale) return *this;
    // Every held value is below half a unit of the kept place then.
    if (m_scale - decimals > kMaxPower) return Decimal();
    const Int128 div = pow10(m_scale - decimals);
    Int128 q = m_units / div;
    Int128 r = m_units % div; // same sign as m_units
    const Int128 absR = r < 0 ? -r : r;
    // Compares with div - absR instead of doubling absR, since twice a remainder of nearly 10^38
    // would exceed 128 bits.
    const bool over = absR > div - absR, half = absR == div - absR;
    bool up = false;
    if (over)
        up = true;
    else if (half)
        up = mode == Rounding::HalfAwayFromZero || (q % 2 != 0);
    if (up) q += m_units < 0 ? -1 : 1;
    return normalized(q, decimals);
}

Decimal Decimal::divided(const Decimal& o, int decimals, Rounding mode) const {
    if (o.m_units == 0) throw std::domain_error("division by zero");
    // Scale the dividend so that the quotient carries two extra digits beyond `decimals`, then round.
    const int extra = decimals + 2;
    // The shift makes num / den equal the quotient times 10^extra. For 1 / 8 to two places, extra
    // is 4 and 10000 / 8 = 1250, that is 0.1250, an exact half left for the mode to settle.
    const int shift = extra + o.m_scale - m_scale;
    Int128 num = m_units, den = o.m_units;
    if (shift >= 0) {
        num = checkedMul(num, pow10(shift));
    } else {
        Int128 scaled;
        // A divisor that large leaves a quotient below the kept places: zero.
        if (-shift > kMaxPower || __builtin_mul_overflow(den, pow10(-shift), &scaled)) return Decimal();
        den = scaled;
    }
    Int128 q = num / den;
    const bool inexact = num % den != 0;
    // A remainder below the kept digits must still push an exact half upwards.
    if (inexact) q = checkedAdd(checkedMul(q, 10), ((num < 0) != (den < 0)) ? -1 : 1);
    Decimal d = normalized(q, inexact ? extra + 1 : extra);
    return d.rounded(decimals, mode);
}

std::strong_ordering Decimal::operator<=>(const Decimal& o) const {
    const int sa = (m_units > 0) - (m_units < 0), sb = (o.m_units > 0) - (o.m_units < 0);
    // Differing signs settle the order at once, and two zeros are equal whatever their scales.
    if (sa != sb || sa == 0) return sa <=> sb;
    // Same sign: align the scales; a side too large to align is the larger in magnitude.
    Int128 a = m_units, b = o.m_units;
    bool aBigger = false, bBigger = false;
    if (m_scale < o.m_scale)
        aBigger = __builtin_mul_overflow(a, pow10(o.m_scale - m_scale), &a);
    else if (o.m_scale < m_scale)
        bBigger = __builtin_mul_overflow(b, pow10(m_scale - o.m_scale), &b);
    if (aBigger || bBigger) {
        // After an overflow the scaled number is unusable, so the order follows from which side
        // overflowed. Between negatives, the one larger in magnitude is the smaller.
        const bool greater = aBigger == (sa > 0);
        return greater ? std::strong_ordering::greater : std::strong_ordering::less;
    }
    return a <=> b;
}

// A negative `decimals` prints the value at its own scale, otherwise it is rounded and padded to
// that many places. For -0.5 at two places the digits go "5", "50", "050", "0.50", then "-0.50".
QString Decimal::toString(int decimals) const {
    Decimal d = *this;
    int places = m_scale;
    if (decimals >= 0) {
        d = rounded(decimals);
        places = decimals;
    }
    UInt128 u = magnitude(d.m_units);
    QString digits;
    if (u == 0) digits = "0";
    while (u > 0) {
        digits.prepend(QChar('0' + int(u % 10)));
        u /= 10;
    }
    // Places beyond the value's own scale are zeros.
    if (places > d.m_scale && d.m_units != 0) digits.append(QString(places - d.m_scale, '0'));
    if (places > 0) {
        while (digits.size() <= places) digits.prepend('0');
        digits.insert(digits.size() - places, '.');
    }
    // The sign is taken after rounding, so -0.001 at two places prints "0.00" without a minus.
    if (d.m_units < 0) digits.prepend('-');
    return digits;
}

// Going through the text lets the parser pick the nearest double, where converting units and power
// separately could round more than once.
double Decimal::toDouble() const { return toString().toDouble(); }

// Returns 10^(15 - decimals), with decimals held to 0..15: two decimals give 10^13. Below it a
// value has at most 15 significant digits, which a double carries without loss.
Decimal exactRealBound(int decimals) {
    Decimal bound(1);
    for (int i = std::clamp(decimals, 0, 15); i < 15; ++i) bound = bound * Decimal(10);
    return bound;
}

bool fitsExactReal(const Decimal& value, int decimals) { return value.abs() < exactRealBound(decimals); }

// Judges by the stored type alone: numeric text doesn't count, nor does Bool, though fromVariant()
// converts both.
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
    // Half-even is named explicitly: 0.25 × 0.5 = 0.125 gives 0.12, while 0.75 × 0.5 = 0.375 gives
    // 0.38.
    return (price * quantity).rounded(2, Rounding::HalfEven);
}

} // namespace kelb
