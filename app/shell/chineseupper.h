#pragma once
// An amount written in Chinese capital numerals, as money (元角分, "元整") or plainly ("点").
#include "platform/core/decimal.h"

#include <QString>

namespace kelb {

// mode 0: money, 1: plain. Any other mode shows a message, empties `result` and throws ui::Abort.
// Amounts of 10^15 and above (after the money rounding) throw std::range_error.
// A double is read at its shortest decimal text, cut to 15 significant digits.
void AmountToChineseUpper(int mode, QString& result, double amount);
// The same for an exact amount (no cut to 15 significant digits).
void AmountToChineseUpper(int mode, QString& result, const Decimal& amount);

} // namespace kelb
