/*
 * Converts amounts to Chinese capital numerals in two modes, as money and as a plain number, and
 * compares the written text with literals. Tables of doubles feed one parameterised test, which
 * calls a helper whose output string starts with old text, so a converter that appends or leaves
 * the string alone would fail. Exact decimals go through a second helper, because a double cannot
 * carry all their digits. Amounts out of range and wrong modes end in exceptions; the wrong mode
 * also shows a message, which a prompt script records and which must come before the amount is
 * looked at.
 */
#include "app/shell/chineseupper.h"
#include "platform/ui/prompt.h"
#include "tests/support/scripts.h"

#include <gtest/gtest.h>
#include <limits>
#include <stdexcept>

using kelb::AmountToChineseUpper;
using kelb::Decimal;

namespace {

// Writes units: 12.05 becomes 拾贰元零伍分, and an amount without cents ends in 整.
constexpr int kMoney = 0;
// Writes the fraction digit by digit after 点, without units or rounding: 3.14 becomes 叁点壹肆.
constexpr int kPlain = 1;

QString upper(int mode, double amount) {
    QString out = "旧文本";
    AmountToChineseUpper(mode, out, amount);
    return out;
}

// A string literal picks this overload. The text reaches Decimal without passing through a double,
// so digits beyond the fifteenth survive. It must be a valid number, since value() is called
// without a check.
QString upper(int mode, const char* exact) {
    QString out = "旧文本";
    AmountToChineseUpper(mode, out, Decimal::parse(exact).value());
    return out;
}

// The amount is a double, so rows of the tables run through the 15-digit cut as well; amounts that
// need more digits belong in the tests with exact text.
struct Case {
    double amount;
    int mode;
    const char* expected;
};

// GoogleTest finds this by argument-dependent lookup, so it must stay in the namespace of Case.
// The stream's default precision is six digits: 123456789.12 is shown as 1.23457e+08, so large
// neighbouring amounts can look alike in a failure report.
void PrintTo(const Case& c, std::ostream* os) {
    *os << c.amount << (c.mode == kMoney ? " money" : " plain");
}

struct Examples : ::testing::TestWithParam<Case> {};

TEST_P(Examples, WritesTheCapitals) {
    const Case& c = GetParam();
    EXPECT_EQ(upper(c.mode, c.amount), QString::fromUtf8(c.expected));
}

// The worked examples of the routine's definition.
INSTANTIATE_TEST_SUITE_P(
    Table, Examples,
    ::testing::Values(Case{0, kMoney, "零元整"}, Case{0.5, kMoney, "伍角"}, Case{0.05, kMoney, "伍分"},
                      Case{1, kMoney, "壹元整"}, Case{10, kMoney, "拾元整"}, Case{12.5, kMoney, "拾贰元伍角"},
                      Case{12.05, kMoney, "拾贰元零伍分"}, Case{20, kMoney, "贰拾元整"},
                      Case{100.01, kMoney, "壹佰元零壹分"}, Case{101, kMoney, "壹佰零壹元整"},
                      Case{110, kMoney, "壹佰壹拾元整"}, Case{1001, kMoney, "壹仟零壹元整"},
                      Case{1010, kMoney, "壹仟零壹拾元整"}, Case{1100, kMoney, "壹仟壹佰元整"},
                      Case{9.999, kMoney, "拾元整"}, Case{10010, kMoney, "壹万零拾元整"},
                      Case{10999, kMoney, "壹万零玖佰玖拾玖元整"}, Case{11000, kMoney, "壹万壹仟元整"},
                      Case{110000, kMoney, "拾壹万元整"},
                      Case{12345678.9, kMoney, "壹仟贰佰叁拾肆万伍仟陆佰柒拾捌元玖角"},
                      Case{100000000, kMoney, "壹亿元整"}, Case{100000123, kMoney, "壹亿零壹佰贰拾叁元整"},
                      Case{100001000, kMoney, "壹亿零壹仟元整"}, Case{110000000, kMoney, "壹亿壹仟万元整"},
                      Case{123456789.12, kMoney, "壹亿贰仟叁佰肆拾伍万陆仟柒佰捌拾玖元壹角贰分"},
                      Case{-1234.5, kMoney, "负壹仟贰佰叁拾肆元伍角"}, Case{3.14, kPlain, "叁点壹肆"},
                      Case{0.5, kPlain, "零点伍"}, Case{1.23456, kPlain, "壹点贰叁肆伍陆"}));

// Group boundaries, zero runs between groups, and the plain mode on the same shapes.
INSTANTIATE_TEST_SUITE_P(
    Groups, Examples,
    ::testing::Values(Case{100101, kMoney, "拾万零壹佰零壹元整"}, Case{100000010, kMoney, "壹亿零拾元整"},
                      Case{100010000, kMoney, "壹亿零壹万元整"}, Case{1000100000, kMoney, "拾亿零拾万元整"},
                      Case{101000000, kMoney, "壹亿零壹佰万元整"}, Case{100000000000, kMoney, "壹仟亿元整"},
                      Case{1000000000000, kMoney, "壹万亿元整"},
                      Case{100000000000000, kMoney, "壹佰万亿元整"},
                      Case{200000000.05, kMoney, "贰亿元零伍分"}, Case{0, kPlain, "零"},
                      Case{10, kPlain, "拾"}, Case{110, kPlain, "壹佰壹拾"}, Case{10010, kPlain, "壹万零拾"},
                      Case{100000123, kPlain, "壹亿零壹佰贰拾叁"}, Case{2.50, kPlain, "贰点伍"},
                      Case{100.01, kPlain, "壹佰点零壹"},
                      Case{999999999999999, kMoney,
                           "玖佰玖拾玖万玖仟玖佰玖拾玖亿玖仟玖佰玖拾玖万玖仟玖佰玖拾玖元整"}));

// The sign stays in front of everything; halves round away from zero on the decimal text in money mode
// only; a double is cut to 15 significant digits.
INSTANTIATE_TEST_SUITE_P(
    SignsAndRounding, Examples,
    ::testing::Values(Case{-0.05, kMoney, "负伍分"}, Case{-12.05, kMoney, "负拾贰元零伍分"},
                      Case{-9.999, kMoney, "负拾元整"}, Case{-100000000, kMoney, "负壹亿元整"},
                      Case{-3.14, kPlain, "负叁点壹肆"}, Case{-0.5, kPlain, "负零点伍"},
                      Case{-10, kPlain, "负拾"}, Case{1.005, kMoney, "壹元零壹分"},
                      Case{0.145, kMoney, "壹角伍分"}, Case{-0.145, kMoney, "负壹角伍分"},
                      Case{0.125, kMoney, "壹角叁分"}, Case{2.675, kMoney, "贰元陆角捌分"},
                      Case{0.005, kMoney, "壹分"}, Case{0.004, kMoney, "零元整"},
                      Case{99999.995, kMoney, "拾万元整"}, Case{9.999, kPlain, "玖点玖玖玖"},
                      Case{0.145, kPlain, "零点壹肆伍"}, Case{0.1 + 0.2, kPlain, "零点叁"},
                      Case{0.1 + 0.2, kMoney, "叁角"}, Case{1.0000000000000002, kPlain, "壹"},
                      Case{-0.0, kMoney, "零元整"}));

TEST(ChineseUpper, AnAmountThatRoundsToZeroIsNotNegative) {
    // The sign is decided after rounding: -0.004 becomes 0.00, and zero carries no 负.
    EXPECT_EQ(upper(kMoney, -0.004), "零元整");
    // Plain mode does not round, so the sign stays.
    EXPECT_EQ(upper(kPlain, -0.004), "负零点零零肆");
}

TEST(ChineseUpper, ExactAmountsKeepEveryDigit) {
    // The double is cut to 15 significant digits before the cents are taken; the exact amount is not.
    EXPECT_EQ(upper(kMoney, 12345678901234.56), "拾贰万叁仟肆佰伍拾陆亿柒仟捌佰玖拾万壹仟贰佰叁拾肆元陆角");
    // The amount has 16 significant digits. As a double it was cut to 12345678901234.6, giving 陆角;
    // as exact text it keeps .56, giving 伍角陆分.
    EXPECT_EQ(upper(kMoney, "12345678901234.56"),
              "拾贰万叁仟肆佰伍拾陆亿柒仟捌佰玖拾万壹仟贰佰叁拾肆元伍角陆分");
    EXPECT_EQ(upper(kMoney, "1.005"), "壹元零壹分");
    EXPECT_EQ(upper(kMoney, "-0.145"), "负壹角伍分");
    // Eighteen decimals, more than a double can hold, and none may be dropped in plain mode.
    EXPECT_EQ(upper(kPlain, "0.123456789012345678"), "零点壹贰叁肆伍陆柒捌玖零壹贰叁肆伍陆柒捌");
    // The largest amount money mode can write: one more cent would reach 10^15.
    EXPECT_EQ(upper(kMoney, "999999999999999.99"),
              "玖佰玖拾玖万玖仟玖佰玖拾玖亿玖仟玖佰玖拾玖万玖仟玖佰玖拾玖元玖角玖分");
}

TEST(ChineseUpper, AmountsFromTenToTheFifteenthAreAConversionError) {
    const double tooLarge[] = {1e15,
                               -1e15,
                               1e20,
                               999999999999999.9, // 15 digits round it up to 10^15
                               std::numeric_limits<double>::infinity(),
                               std::numeric_limits<double>::quiet_NaN()};
    for (double amount : tooLarge)
        for (int mode : {kMoney, kPlain}) {
            // Starting with old text shows that the output is emptied before the exception leaves,
            // so a caller that catches it holds no stale amount.
            QString out = "旧文本";
            EXPECT_THROW(AmountToChineseUpper(mode, out, amount), std::range_error) << amount;
            EXPECT_TRUE(out.isEmpty()) << amount;
        }
    // The limit applies to the rounded amount: 999999999999999.995 is below 10^15 as written, but
    // its half cent rounds up to exactly 10^15.
    for (const char* exact : {"1000000000000000", "-1000000000000000", "999999999999999.995"}) {
        QString out;
        EXPECT_THROW(AmountToChineseUpper(kMoney, out, Decimal::parse(exact).value()), std::range_error)
            << exact;
    }
    // In plain mode nothing rounds, so the last amount below 10^15 is still written.
    EXPECT_EQ(upper(kPlain, "999999999999999.995"),
              "玖佰玖拾玖万玖仟玖佰玖拾玖亿玖仟玖佰玖拾玖万玖仟玖佰玖拾玖点玖玖伍");
}

TEST(ChineseUpper, AWrongModeShowsThePlainMessageOnceAndAborts) {
    for (int mode : {2, -1, 100}) {
        // Created inside the loop, so each mode starts with an empty record and the count below
        // covers one mode.
        kelb::test::PromptScript prompts;
        QString out = "旧文本";
        EXPECT_THROW(AmountToChineseUpper(mode, out, 12.5), kelb::ui::Abort);
        EXPECT_TRUE(out.isEmpty());
        // The mode is checked first, even for an amount that could not be written.
        EXPECT_THROW(AmountToChineseUpper(mode, out, 1e20), kelb::ui::Abort);
        // The calls above emptied the string, so it is refilled; otherwise the check after the
        // Decimal overload would prove nothing.
        out = "旧文本";
        EXPECT_THROW(AmountToChineseUpper(mode, out, Decimal(5)), kelb::ui::Abort);
        EXPECT_TRUE(out.isEmpty());

        // Three calls were made, for 12.5, 1e20 and Decimal(5), so three prompts mean one message
        // per call. This is an assertion because the loop below would pass on an empty record.
        ASSERT_EQ(prompts.shown().size(), 3u) << mode;
        for (const auto& r : prompts.shown()) {
            EXPECT_EQ(r.text, "参数错误：选择转换类型参数值错误！");
            EXPECT_EQ(r.caption, "澄岭门诊收费管理系统");
            EXPECT_EQ(r.icon, kelb::ui::Icon::None);
            EXPECT_EQ(r.buttons, kelb::ui::Buttons::Ok);
        }
    }
}

TEST(ChineseUpper, ValidModesShowNothing) {
    kelb::test::PromptScript prompts;
    // The returned text is of no interest here; the calls are made for the prompts they might
    // show.
    upper(kMoney, 1);
    upper(kPlain, 1);
    EXPECT_TRUE(prompts.shown().empty());
}

TEST(ChineseUpper, AGuardedHandlerStopsSilentlyAfterTheModeMessage) {
    kelb::test::PromptScript prompts;
    bool reachedTheEnd = false;
    // The guard takes in the Abort, so the rest of the handler is skipped and control continues
    // after this call. A second prompt from the guard would show up in the comparison of texts
    // below.
    kelb::ui::runGuarded([&] {
        QString out;
        AmountToChineseUpper(3, out, 1.0);
        reachedTheEnd = true;
    });
    EXPECT_FALSE(reachedTheEnd);
    EXPECT_EQ(prompts.texts(), QStringList{"参数错误：选择转换类型参数值错误！"});
}

} // namespace
