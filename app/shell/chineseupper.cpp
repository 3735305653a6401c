/*
 * Turns an amount into Chinese capital numerals. The double overload checks the range, cuts the
 * value to 15 significant digits and hands it to the Decimal overload, which rounds money to two
 * places, splits the text at the point and joins sign, integer words and fraction words.
 * integerWords() breaks the integer part into groups of four digits from the right and calls
 * itself for each, down to groupWords().
 */
#include "app/shell/chineseupper.h"

#include "platform/ui/prompt.h"

#include <cmath>
#include <stdexcept>

namespace kelb {

namespace {

const QString kAppTitle = QStringLiteral("澄岭门诊收费管理系统");
constexpr int kMaxIntegerDigits = 15;
constexpr int kMaxSignificantDigits = 15;

QString numeral(QChar digit) {
    // The position in the string is the digit's value, so the argument must be '0' to '9'.
    static const QString numerals = QStringLiteral("零壹贰叁肆伍陆柒捌玖");
    return numerals.at(digit.unicode() - '0');
}

// An empty string counts as zeros, which lets the missing fraction of a whole amount through as
// well.
bool isZeros(const QString& digits) {
    for (QChar c : digits)
        if (c != '0') return false;
    return true;
}

// Keeps the last digit even when it is zero: "000" becomes "0", the form integerWords() tests for.
QString stripLeadingZeros(const QString& digits) {
    qsizetype i = 0;
    while (i + 1 < digits.size() && digits[i] == '0')
        ++i;
    return digits.mid(i);
}

// Up to four digits: 仟, 佰, 拾 and units, with one 零 for an inner gap.
QString groupWords(const QString& digits) {
    // Padded to four places so that each digit has a fixed unit. 1001 gives 壹仟零壹: the empty
    // hundreds place supplies the 零, and the tens place adds no second one because the hundreds
    // are zero too.
    const QString d = digits.rightJustified(4, '0');
    const bool z1 = d[0] == '0', z2 = d[1] == '0', z3 = d[2] == '0', z4 = d[3] == '0';
    QString thousands, hundreds, tens, units;
    if (!z1) thousands = numeral(d[0]) + "仟";
    if (!z2)
        hundreds = numeral(d[1]) + "佰";
    else if (!z1)
        hundreds = "零";
    if (!z3)
        tens = (z1 && z2 && d[2] == '1') ? QStringLiteral("拾") : numeral(d[2]) + "拾";
    else if (!z2)
        tens = "零";
    if (!z4) units = numeral(d[3]);
    // Takes back a 零 that no digit follows: 1000 is 壹仟 and 1100 is 壹仟壹佰.
    if (z2 && z3 && z4) hundreds.clear();
    if (z3 && z4) tens.clear();
    if (z4) units.clear();
    return thousands + hundreds + tens + units;
}

// A "零" in front of a non-zero lower group whose thousands place is empty.
QString gapBefore(const QString& group) {
    // The group keeps its leading zeros here, so "0050" reads as 50 and gets a 零, while "1050"
    // does not.
    return group.toInt() < 1000 ? QStringLiteral("零") : QString();
}

// Words of a whole number of up to 15 digits (no leading zeros).
QString integerWords(const QString& digits) {
    const QString i = stripLeadingZeros(digits);
    if (i == "0") return QStringLiteral("零");
    const qsizetype n = i.size();
    if (n <= 4) return groupWords(i);
    if (n <= 8) {
        const QString high = i.left(n - 4), low = i.right(4);
        QString w = integerWords(high) + "万";
        if (!isZeros(low)) w += gapBefore(low) + integerWords(low);
        return w;
    }
    // 100001234 splits into "1", "0000" and "1234". The empty middle group gives no 万, and the 零
    // for it comes from the branch below or, when the low group is under 1000, from gapBefore(),
    // so it is written once: 壹亿零壹仟贰佰叁拾肆.
    const QString high = i.left(n - 8), middle = i.mid(n - 8, 4), low = i.right(4);
    QString w = integerWords(high) + "亿";
    if (!isZeros(middle))
        w += gapBefore(middle) + integerWords(middle) + "万";
    else if (low.toInt() >= 1000)
        w += "零";
    if (!isZeros(low)) w += gapBefore(low) + integerWords(low);
    return w;
}

// Rounds to `limit` significant digits, halves away from zero.
Decimal toSignificantDigits(const Decimal& d, int limit) {
    const QString text = d.abs().toString();
    const qsizetype point = text.indexOf('.');
    if (point < 0) return d; // whole numbers are bounded by the integer-digit check
    const QString intPart = text.left(point), fraction = text.mid(point + 1);
    int significant = 0;
    if (intPart != "0")
        significant = int(intPart.size() + fraction.size());
    else
        significant = int(stripLeadingZeros(fraction).size());
    if (significant <= limit) return d;
    // 1234567890123.456 has 16 significant digits, one too many, so it is rounded to 3 - 1 = 2
    // decimal places.
    return d.rounded(int(fraction.size()) - (significant - limit), Rounding::HalfAwayFromZero);
}

} // namespace

void AmountToChineseUpper(int mode, QString& result, const Decimal& amount) {
    if (mode != 0 && mode != 1) {
        ui::prompt(QStringLiteral("参数错误：选择转换类型参数值错误！"), ui::Icon::None, ui::Buttons::Ok,
                   kAppTitle);
        result.clear();
        ui::abort();
    }
    const bool money = mode == 0;
    result.clear();

    Decimal value = amount.abs();
    if (money && value.scale() > 2) value = value.rounded(2, Rounding::HalfAwayFromZero);
    const QString text = value.toString();
    const qsizetype point = text.indexOf('.');
    const QString intDigits = point < 0 ? text : text.left(point);
    QString fraction = point < 0 ? QString() : text.mid(point + 1);
    // Tested after the money rounding, which can carry into a 16th digit: 999999999999999.995
    // becomes 10^15 and is refused.
    if (intDigits.size() > kMaxIntegerDigits) throw std::range_error("amount of 10^15 or more");
    if (isZeros(fraction)) fraction.clear();

    // An amount that rounds to nothing is not negative.
    const QString prefix = amount.isNegative() && !value.isZero() ? QStringLiteral("负") : QString();
    const QString words = integerWords(intDigits);

    if (!money) {
        QString fractionWords;
        for (QChar c : fraction)
            fractionWords += numeral(c);
        result = fraction.isEmpty() ? prefix + words : prefix + words + "点" + fractionWords;
        return;
    }
    if (fraction.isEmpty()) {
        result = prefix + words + "元整";
        return;
    }
    // One decimal is padded to two, so 12.5 reads as 伍角. 12.05 gives 拾贰元零伍分; 0.05 has no 元 part
    // and no 零, just 伍分.
    const QString f = fraction.leftJustified(2, '0');
    QString fractionWords;
    if (f[0] != '0')
        fractionWords = numeral(f[0]) + "角";
    else if (words != "零")
        fractionWords = "零";
    if (f[1] != '0') fractionWords += numeral(f[1]) + "分";
    result = words == "零" ? prefix + fractionWords : prefix + words + "元" + fractionWords;
}

void AmountToChineseUpper(int mode, QString& result, double amount) {
    // Checked on the double itself: from 10^15 on its decimal text would no longer fit.
    const bool inRange = std::isfinite(amount) && std::fabs(amount) < 1e15;
    // NaN and infinity end here too. With an invalid mode the code goes on with a zero amount, so
    // that the Decimal overload reports the mode instead.
    if (!inRange && (mode == 0 || mode == 1)) {
        result.clear();
        throw std::range_error("amount of 10^15 or more");
    }
    const Decimal exact = inRange ? Decimal::fromDouble(amount) : Decimal();
    // The cut can round up to the limit: 999999999999999.9 becomes 10^15, which the digit check in
    // the Decimal overload then refuses.
    AmountToChineseUpper(mode, result, toSignificantDigits(exact, kMaxSignificantDigits));
}

} // namespace kelb
