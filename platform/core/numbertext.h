#pragma once
// The text a stored number is shown with, in grids, boxes and printed lists.
#include <QString>
#include <QVariant>

namespace kelb {

// The shortest decimal text of the value at the 15 significant digits a stored REAL keeps, in plain
// notation: 124.449, 0.3 (for 0.1 + 0.2), 0.0000001, 123456789.12. The last bits of binary arithmetic
// (111.64399999999999) never show. Values beyond 1e18 and non-finite ones keep the engine's own text.
QString numberText(double value);
// Whole numbers as they are, REAL values as above, anything else as its text; NULL is empty.
QString numberText(const QVariant& value);

} // namespace kelb
