#pragma once
// Exact decimal numbers for money and quantities. A value read from the database (a double) is taken
// at its shortest decimal text, so 0.145 is exactly 0.145 and not 0.14499999999999999.
// Values hold up to 38 significant digits and 18 decimals. Arithmetic whose exact result does not fit
// throws std::overflow_error; it never wraps around.
#include <QString>
#include <QVariant>
#include <compare>
#include <cstdint>
#include <optional>

namespace kelb {

__extension__ typedef __int128 Int128; // exact intermediate products of money × quantity

enum class Rounding { HalfEven, HalfAwayFromZero };

class Decimal {
public:
    Decimal() = default;
    Decimal(int v) : m_units(v) {}
    Decimal(long long v) : m_units(v) {}

    // Parses "12", "-0.50", "1e3" is refused; nullopt for text that is not a plain decimal number.
    static std::optional<Decimal> parse(const QString& text);
    // The shortest decimal text that reads back as the same double (rounded to 18 decimals). Throws
    // std::overflow_error for infinities, NaN and magnitudes beyond what a Decimal holds.
    static Decimal fromDouble(double v);
    // NULL and non-numeric variants read as zero; strings are parsed, numbers taken as above.
    static Decimal fromVariant(const QVariant& v);

    Decimal operator+(const Decimal& o) const;
    Decimal operator-(const Decimal& o) const;
    Decimal operator*(const Decimal& o) const; // rounded to 18 decimals, halves to even
    Decimal operator-() const;
    Decimal& operator+=(const Decimal& o) { return *this = *this + o; }
    Decimal& operator-=(const Decimal& o) { return *this = *this - o; }
    // Quotient rounded to the given number of decimals; division by zero throws std::domain_error, a
    // quotient too large to hold std::overflow_error.
    Decimal divided(const Decimal& o, int decimals, Rounding mode = Rounding::HalfEven) const;

    Decimal rounded(int decimals, Rounding mode = Rounding::HalfEven) const;

    std::strong_ordering operator<=>(const Decimal& o) const;
    bool operator==(const Decimal& o) const { return (*this <=> o) == 0; }

    bool isZero() const { return m_units == 0; }
    bool isNegative() const { return m_units < 0; }
    Decimal abs() const { return isNegative() ? -*this : *this; }
    int scale() const { return m_scale; }

    // Text with exactly `decimals` places (rounded half to even when it has more), or, with -1,
    // the shortest text without trailing zeros.
    QString toString(int decimals = -1) const;
    double toDouble() const;
    // The value as stored in the database (REAL).
    QVariant toVariant() const { return toDouble(); }

private:
    Decimal(Int128 units, int scale) : m_units(units), m_scale(scale) {}
    static Decimal normalized(Int128 units, int scale);
    static Int128 pow10(int n); // throws std::overflow_error beyond 10^38

    Int128 m_units = 0; // value = m_units / 10^m_scale
    int m_scale = 0;
};

// The magnitude that a number kept to `decimals` places stays below so that a stored REAL (15 significant
// digits) reads back exactly: 10^(15 - decimals), so 10^13 for money with cents.
Decimal exactRealBound(int decimals);
// True when |value| < exactRealBound(decimals).
bool fitsExactReal(const Decimal& value, int decimals);

// True for the variant types that hold numbers (what the database returns for INTEGER and REAL).
bool isNumeric(const QVariant& v);

// A line amount: price × quantity rounded to cents, halves to even.
Decimal lineAmount(const Decimal& price, const Decimal& quantity);

} // namespace kelb
