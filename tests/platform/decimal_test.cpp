/*
 * Pins down the number type that money amounts are computed with. Most cases read a Decimal from
 * text, apply one operation and compare the result as text, so no binary fraction can blur the
 * comparison. Together they fix the contract: results are exact while they fit, digits past 18
 * places are rounded half to even, and a result too large throws. The last tests tie that to
 * storage, by bounding the amounts that survive a trip through a double.
 */
#include "platform/core/decimal.h"

#include <functional>
#include <gtest/gtest.h>
#include <limits>

using kelb::Decimal;
using kelb::Rounding;

namespace {
// Dereferences the optional unchecked, so the text must be one that parse() accepts. Refused texts
// are tested by calling parse() directly.
Decimal d(const char* s) { return *Decimal::parse(QString::fromLatin1(s)); }
} // namespace

TEST(DecimalLineAmount, RoundsTheExactProductToCentsHalfToEven) {
    struct Case {
        double price, qty;
        const char* expected;
    };
    // Many rows are exact ties that binary arithmetic could tip either way. 0.145 x 3 is 0.435,
    // halfway between 0.43 and 0.44, and goes to the even 0.44; 0.035 x 3 is 0.105 and goes down
    // to 0.10. This needs each double read as its written decimal first.
    const Case cases[] = {
        {0.125, 1, "0.12"}, {0.375, 1, "0.38"}, {2.5, 3, "7.50"},  {1.333, 3, "4.00"}, {0.145, 3, "0.44"},
        {0.575, 1, "0.58"}, {0.021, 5, "0.10"}, {0.043, 5, "0.22"}, {0.035, 3, "0.10"}, {-0.125, 1, "-0.12"},
        {-0.145, 3, "-0.44"}, {12.34, -2, "-24.68"}, {0, 7, "0.00"},
    };
    for (const Case& c : cases) {
        const Decimal amount = kelb::lineAmount(Decimal::fromDouble(c.price), Decimal::fromDouble(c.qty));
        EXPECT_EQ(amount.toString(2), QString::fromLatin1(c.expected)) << c.price << " x " << c.qty;
    }
}

TEST(DecimalParse, AcceptsPlainDecimalsOnly) {
    EXPECT_EQ(d("12").toString(), "12");
    EXPECT_EQ(d("-0.50").toString(), "-0.5");
    EXPECT_EQ(d(" +3.25 ").toString(), "3.25");
    EXPECT_EQ(d(".5").toString(), "0.5");
    EXPECT_EQ(d("5.").toString(), "5");
    // A digit is needed on at least one side of the point, so ".5" and "5." pass above while "."
    // fails. Exponents, commas and hex are refused rather than read up to the first odd character.
    for (const char* bad : {"", "-", ".", "1e3", "1.2.3", "abc", "1,5", "--1", "0x10"})
        EXPECT_FALSE(Decimal::parse(QString::fromLatin1(bad)).has_value()) << bad;
}

TEST(DecimalFromDouble, TakesTheShortestText) {
    EXPECT_EQ(Decimal::fromDouble(0.1).toString(), "0.1");
    EXPECT_EQ(Decimal::fromDouble(0.145).toString(), "0.145");
    // The error was already made by the double addition, so the conversion has to show it and not
    // tidy it to 0.3.
    EXPECT_EQ(Decimal::fromDouble(0.1 + 0.2).toString(), "0.30000000000000004");
    EXPECT_EQ(Decimal::fromDouble(-1234.5).toString(), "-1234.5");
    EXPECT_EQ(Decimal::fromDouble(123456789012.34).toString(), "123456789012.34");
    // An invalid QVariant counts as zero and raises no error.
    EXPECT_EQ(Decimal::fromVariant(QVariant()).toString(), "0");
    EXPECT_EQ(Decimal::fromVariant(QVariant(QStringLiteral("2.50"))).toString(), "2.5");
    EXPECT_EQ(Decimal::fromVariant(QVariant(qlonglong(7))).toString(), "7");
}

TEST(DecimalArithmetic, IsExact) {
    EXPECT_EQ((d("0.1") + d("0.2")).toString(), "0.3");
    EXPECT_EQ((d("1") - d("0.01")).toString(), "0.99");
    EXPECT_EQ((d("1.5") * d("-2.25")).toString(), "-3.375");
    EXPECT_TRUE((d("0.1") + d("0.2")) == d("0.3"));
    EXPECT_LT(d("-1"), d("0.001"));
    EXPECT_GT(d("10"), d("9.9999"));
    EXPECT_TRUE((d("5.00") - d("5")).isZero());
}

TEST(DecimalRounding, HalfEvenAndHalfAwayFromZero) {
    struct Case {
        const char* value;
        int places;
        const char* even;
        const char* away;
    };
    // Without a place count toString() drops trailing zeros, so 1.005 rounded to 1.00 reads "1".
    // 0.0049 lies below half a cent and gives 0 in both modes, while 9.999 carries all the way to
    // 10.
    const Case cases[] = {
        {"2.5", 0, "2", "3"},          {"3.5", 0, "4", "4"},         {"-2.5", 0, "-2", "-3"},
        {"1.005", 2, "1", "1.01"},     {"9.999", 2, "10", "10"},     {"0.0049", 2, "0", "0"},
        {"123.4567", 3, "123.457", "123.457"}, {"-0.125", 2, "-0.12", "-0.13"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(d(c.value).rounded(c.places, Rounding::HalfEven).toString(), c.even) << c.value;
        EXPECT_EQ(d(c.value).rounded(c.places, Rounding::HalfAwayFromZero).toString(), c.away) << c.value;
    }
}

TEST(DecimalDivision, RoundsTheQuotient) {
    EXPECT_EQ(d("10").divided(d("3"), 4).toString(), "3.3333");
    EXPECT_EQ(d("2").divided(d("3"), 2).toString(), "0.67");
    EXPECT_EQ(d("1").divided(d("8"), 2).toString(), "0.12");     // 0.125 exactly: half to even
    // The quotient is 0.1250000125. Cutting it to 0.125 before rounding would make a false tie and
    // give 0.12, so the whole remainder has to count.
    EXPECT_EQ(d("1.0000001").divided(d("8"), 2).toString(), "0.13"); // just above half
    EXPECT_EQ(d("-7").divided(d("2"), 0, Rounding::HalfAwayFromZero).toString(), "-4");
    EXPECT_THROW(d("1").divided(d("0"), 2), std::domain_error);
}

TEST(DecimalText, FixedPlaces) {
    // A place count both pads and rounds, half to even: 0.005 becomes 0.00 but 0.015 becomes 0.02.
    EXPECT_EQ(d("3").toString(4), "3.0000");
    EXPECT_EQ(d("-0.5").toString(2), "-0.50");
    EXPECT_EQ(d("0.005").toString(2), "0.00");
    EXPECT_EQ(d("0.015").toString(2), "0.02");
    EXPECT_DOUBLE_EQ(d("12.34").toDouble(), 12.34);
}

TEST(DecimalOverflow, ThrowsInsteadOfWrapping) {
    const Decimal big = d("99999999999999999999999999999999999"); // 35 nines
    const Decimal tiny = d("0.000000000000000001");
    struct Case {
        const char* name;
        // The operations are wrapped in callables so that each one throws inside EXPECT_THROW and
        // not while the table is being built.
        std::function<Decimal()> op;
    };
    // In the row past 2^127 the product still fits: it ends in 105000 where 2^127 ends in 105728.
    // Only adding 1000, which makes the ending 106000, crosses the limit, so the addition itself
    // has to notice.
    const Case overflowing[] = {
        {"huge + tiny needs 53 digits", [&] { return big + tiny; }},
        {"huge - tiny", [&] { return big - tiny; }},
        {"huge * huge", [&] { return big * big; }},
        {"huge * 10000", [&] { return big * d("10000"); }},
        {"sum past 2^127", [&] { return d("170141183460469231731687303715884105") * d("1000") + d("1000"); }},
        {"huge / tiny", [&] { return big.divided(tiny, 2); }},
        {"infinite double", [] { return Decimal::fromDouble(std::numeric_limits<double>::infinity()); }},
        {"NaN", [] { return Decimal::fromDouble(std::numeric_limits<double>::quiet_NaN()); }},
        {"1e39 as a double", [] { return Decimal::fromDouble(1e39); }},
    };
    for (const Case& c : overflowing)
        EXPECT_THROW(c.op(), std::overflow_error) << c.name;

    // Near the edge, what fits is exact.
    EXPECT_EQ((big + d("1")).toString(), "100000000000000000000000000000000000");
    EXPECT_EQ((-big - d("1")).toString(), "-100000000000000000000000000000000000");
    EXPECT_EQ((big * d("100")).toString(), "9999999999999999999999999999999999900");
    EXPECT_EQ((d("0.999999999999999999") * d("0.999999999999999999")).toString(), "0.999999999999999998");
    // Products of long fractions are rounded to 18 places, not refused.
    EXPECT_EQ((d("12345678.123456789012345678") * d("87654321.987654321098765432")).toString(),
              "1082152045389421.359244016380399328");
    // Half of the smallest step is a tie: 0.5 units goes to the even 0, printed without a minus
    // sign, and 1.5 units in the next line goes to 2.
    EXPECT_EQ((d("-0.000000000000000001") * d("0.5")).toString(), "0");
    EXPECT_EQ((d("0.000000000000000003") * d("0.5")).toString(), "0.000000000000000002");
    EXPECT_EQ(Decimal::fromDouble(9.99e36).toString(), "9990000000000000000000000000000000000");
    EXPECT_EQ(Decimal::fromDouble(1e-30).toString(), "0");
}

TEST(DecimalCompare, HugeAgainstTiny) {
    // Written to a common scale this pair needs 53 digits, which addition refuses with an
    // exception. Comparison still has to give an answer for it, in either order and with either
    // sign.
    const Decimal big = d("99999999999999999999999999999999999");
    const Decimal tiny = d("0.000000000000000001");
    EXPECT_GT(big, tiny);
    EXPECT_LT(tiny, big);
    EXPECT_LT(-big, tiny);
    EXPECT_LT(-big, -tiny);
    EXPECT_GT(-tiny, -big);
    EXPECT_LT(-tiny, big);
    EXPECT_LT(d("0"), tiny);
    EXPECT_GT(d("0"), -tiny);
    EXPECT_EQ(big <=> big, std::strong_ordering::equal);
    EXPECT_FALSE(big == tiny);
    EXPECT_EQ(big.toString(2), "99999999999999999999999999999999999.00");
}

TEST(DecimalExactReal, BoundIsFifteenSignificantDigits) {
    // The bound is 10 to the power of 15 minus the decimals, so 2 places give 10^13. A double
    // keeps any 15 significant digits. The bound itself is excluded: 9999999999999.99 has 15
    // digits and fits, 10000000000000 does not.
    EXPECT_EQ(kelb::exactRealBound(2).toString(), "10000000000000");
    EXPECT_EQ(kelb::exactRealBound(3).toString(), "1000000000000");
    EXPECT_EQ(kelb::exactRealBound(4).toString(), "100000000000");
    EXPECT_EQ(kelb::exactRealBound(0).toString(), "1000000000000000");
    EXPECT_TRUE(kelb::fitsExactReal(d("9999999999999.99"), 2));
    EXPECT_TRUE(kelb::fitsExactReal(d("-9999999999999.99"), 2));
    EXPECT_FALSE(kelb::fitsExactReal(d("10000000000000"), 2));
    EXPECT_FALSE(kelb::fitsExactReal(d("-10000000000000"), 2));
}

// Every value a number box accepts comes back from a stored REAL as written.
TEST(DecimalExactReal, RoundTripsThroughADouble) {
    const struct {
        const char* value;
        int decimals;
    } cases[] = {
        {"0", 2},
        {"0.01", 2},
        {"-0.01", 2},
        {"0.1", 2},
        {"1.05", 2},
        {"12345678.91", 2},
        {"999999999999.99", 2},
        {"9999999999999.99", 2},
        {"-9999999999999.99", 2},
        {"9999999999999.9", 2},
        {"0.001", 3},
        {"999999999999.999", 3},
        {"-999999999999.999", 3},
        {"0.0001", 4},
        {"1.2346", 4},
        {"99999999999.9999", 4},
        {"999999999999999", 0},
        {"-999999999999999", 0},
    };
    for (const auto& c : cases) {
        const Decimal v = d(c.value);
        ASSERT_TRUE(kelb::fitsExactReal(v, c.decimals)) << c.value;
        // Equality checks the value, and the text comparison below also checks that it is shown
        // the same at the box's number of places.
        const Decimal back = Decimal::fromVariant(v.toVariant());
        EXPECT_EQ(back, v) << c.value;
        EXPECT_EQ(back.toString(c.decimals), v.toString(c.decimals)) << c.value;
    }
}
