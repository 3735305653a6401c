#include "platform/core/decimal.h"

#include <gtest/gtest.h>

using kelb::Decimal;
using kelb::Rounding;

namespace {
Decimal d(const char* s) { return *Decimal::parse(QString::fromLatin1(s)); }
} // namespace

TEST(DecimalLineAmount, RoundsTheExactProductToCentsHalfToEven) {
    struct Case {
        double price, qty;
        const char* expected;
    };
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
    for (const char* bad : {"", "-", ".", "1e3", "1.2.3", "abc", "1,5", "--1", "0x10"})
        EXPECT_FALSE(Decimal::parse(QString::fromLatin1(bad)).has_value()) << bad;
}

TEST(DecimalFromDouble, TakesTheShortestText) {
    EXPECT_EQ(Decimal::fromDouble(0.1).toString(), "0.1");
    EXPECT_EQ(Decimal::fromDouble(0.145).toString(), "0.145");
    EXPECT_EQ(Decimal::fromDouble(0.1 + 0.2).toString(), "0.30000000000000004");
    EXPECT_EQ(Decimal::fromDouble(-1234.5).toString(), "-1234.5");
    EXPECT_EQ(Decimal::fromDouble(123456789012.34).toString(), "123456789012.34");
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
    EXPECT_EQ(d("1.0000001").divided(d("8"), 2).toString(), "0.13"); // just above half
    EXPECT_EQ(d("-7").divided(d("2"), 0, Rounding::HalfAwayFromZero).toString(), "-4");
    EXPECT_THROW(d("1").divided(d("0"), 2), std::domain_error);
}

TEST(DecimalText, FixedPlaces) {
    EXPECT_EQ(d("3").toString(4), "3.0000");
    EXPECT_EQ(d("-0.5").toString(2), "-0.50");
    EXPECT_EQ(d("0.005").toString(2), "0.00");
    EXPECT_EQ(d("0.015").toString(2), "0.02");
    EXPECT_DOUBLE_EQ(d("12.34").toDouble(), 12.34);
}
