/*
 * Builds filter trees and tests rows against them. The static functions of Filter make conditions
 * and groups; bind() then resolves column names against a field list and prepares the comparison
 * value once, so that testing many rows repeats none of that work. The resulting Bound walks its
 * groups recursively and tests either a row of QVariants or a row of the column store. The stored
 * road takes shortcuts on typed cells and falls back to matchesCell() for the rest, so a change to
 * comparison rules has to be made on both roads. A Bound fits only rows whose columns are in the
 * order of the fields it was bound to.
 */
#include "platform/db/filter.h"

#include "platform/db/datasetcolumns.h"

#include <charconv>
#include <cmath>
#include <cstring>
#include <stdexcept>

namespace kelb::db {

QString foldAscii(const QString& s) {
    QString out = s;
    // The non-const data() detaches the copy, so the caller's string stays as it was.
    QChar* p = out.data();
    for (qsizetype i = 0, n = out.size(); i < n; ++i)
        if (p[i].unicode() >= 'A' && p[i].unicode() <= 'Z') p[i] = QChar(p[i].unicode() + 32);
    return out;
}

namespace {
inline char16_t foldUnit(char16_t c) { return (c >= u'A' && c <= u'Z') ? char16_t(c + 32) : c; }

// Case-folded search without allocating: the needle is already folded.
bool containsFolded(QStringView hay, QStringView needle, bool prefixOnly) {
    const qsizetype n = hay.size(), m = needle.size();
    if (m == 0) return true;
    const qsizetype last = prefixOnly ? 0 : n - m;
    // The test i + m <= n also covers a prefix search with a needle longer than the text, where
    // last is 0 and the loop must not read past the end.
    for (qsizetype i = 0; i <= last && i + m <= n; ++i) {
        qsizetype j = 0;
        while (j < m && foldUnit(hay[i + j].unicode()) == needle[j].unicode()) ++j;
        if (j == m) return true;
    }
    return false;
}

// The same on UTF-8 bytes: ASCII folding only touches single-byte letters, and a whole UTF-8 needle can
// only match at a character boundary, so both agree.
bool containsFoldedUtf8(QByteArrayView hay, QByteArrayView needle, bool prefixOnly) {
    const qsizetype n = hay.size(), m = needle.size();
    if (m == 0) return true;
    // Has to come before the searches: at() reads m bytes without checking the length of the text.
    if (m > n) return false;
    const auto* h = reinterpret_cast<const unsigned char*>(hay.data());
    const auto* k = reinterpret_cast<const unsigned char*>(needle.data());
    auto fold = [](unsigned char c) { return (c >= 'A' && c <= 'Z') ? (unsigned char)(c + 32) : c; };
    auto at = [&](qsizetype i) {
        for (qsizetype j = 0; j < m; ++j)
            if (fold(h[i + j]) != k[j]) return false;
        return true;
    };
    if (prefixOnly) return at(0);
    const qsizetype last = n - m;
    if (k[0] < 'a' || k[0] > 'z') {
        // The first byte has no other case: let memchr find the candidates.
        for (qsizetype i = 0; i <= last;) {
            // Only starting positions that leave room for the whole needle are scanned: with 10
            // bytes of text and a needle of 3, last is 7 and the first call looks at 8 bytes.
            const void* p = std::memchr(h + i, k[0], size_t(last - i + 1));
            if (!p) return false;
            i = static_cast<const unsigned char*>(p) - h;
            if (at(i)) return true;
            ++i;
        }
        return false;
    }
    for (qsizetype i = 0; i <= last; ++i)
        if (fold(h[i]) == k[0] && at(i)) return true;
    return false;
}

// Beyond these magnitudes reals compare through their exact decimals only.
constexpr double kFastDoubleLimit = 1e15;
constexpr double kFastDoubleFloor = 1e-6;

// -1, 0, 1; numbers compare as exact decimals, everything else as ASCII-folded text.
int compareValues(const QVariant& cell, const QVariant& value, const QString& foldedValue) {
    // A numeric cell against the text "10" still compares as a number, so 9 is less than "10".
    // When the decimals don't apply, the order is textual and "10" comes before "9". foldedValue
    // must already be folded, as only the cell's text is folded here.
    if (isNumeric(cell) && (isNumeric(value) || Decimal::parse(value.toString()))) {
        const auto c = Decimal::fromVariant(cell) <=> Decimal::fromVariant(value);
        return c < 0 ? -1 : (c > 0 ? 1 : 0);
    }
    const int r = foldAscii(cell.toString()).compare(foldedValue);
    return r < 0 ? -1 : (r > 0 ? 1 : 0);
}

// Text of a cell as the operator sees it (numbers without float noise).
QString cellText(const QVariant& cell) {
    if (cell.typeId() == QMetaType::Double) return Decimal::fromDouble(cell.toDouble()).toString();
    return cell.toString();
}
} // namespace

// Fills in the two shapes of a Filter: make() gives a condition with a column and a value, group()
// a node with parts only. The operator alone tells later code which of the two it has.
class FilterBuilder {
public:
    static Filter make(Filter::Op op, const QString& column, const QVariant& value) {
        Filter f;
        f.m_op = op;
        f.m_column = column;
        f.m_value = value;
        return f;
    }
    static Filter group(Filter::Op op, std::vector<Filter> parts) {
        Filter f;
        f.m_op = op;
        f.m_parts = std::move(parts);
        return f;
    }
};

bool equalsFoldedUtf8(QByteArrayView text, QByteArrayView folded) {
    // With equal lengths a prefix match is full equality; ASCII folding never changes the number
    // of bytes.
    return text.size() == folded.size() && containsFoldedUtf8(text, folded, true);
}

Filter Filter::contains(const QString& c, const QString& t) { return FilterBuilder::make(Op::Contains, c, t); }
Filter Filter::startsWith(const QString& c, const QString& t) { return FilterBuilder::make(Op::StartsWith, c, t); }
Filter Filter::equals(const QString& c, const QVariant& v) { return FilterBuilder::make(Op::Equals, c, v); }
Filter Filter::notEquals(const QString& c, const QVariant& v) { return FilterBuilder::make(Op::NotEquals, c, v); }
Filter Filter::less(const QString& c, const QVariant& v) { return FilterBuilder::make(Op::Less, c, v); }
Filter Filter::lessOrEqual(const QString& c, const QVariant& v) { return FilterBuilder::make(Op::LessOrEqual, c, v); }
Filter Filter::greater(const QString& c, const QVariant& v) { return FilterBuilder::make(Op::Greater, c, v); }
Filter Filter::greaterOrEqual(const QString& c, const QVariant& v) {
    return FilterBuilder::make(Op::GreaterOrEqual, c, v);
}
Filter Filter::all(std::vector<Filter> parts) { return FilterBuilder::group(Op::All, std::move(parts)); }
Filter Filter::any(std::vector<Filter> parts) { return FilterBuilder::group(Op::Any, std::move(parts)); }

Filter::Bound Filter::bind(const QStringList& fields) const {
    Bound b;
    b.m_op = m_op;
    // Groups have no column of their own, so they return before the lookup; an unknown column
    // anywhere below still throws.
    if (m_op == Op::All || m_op == Op::Any) {
        for (const Filter& p : m_parts) b.m_parts.push_back(p.bind(fields));
        return b;
    }
    // An exact name wins over one that differs in case. Among several names that differ only in
    // case, the loop leaves the last one's index.
    b.m_index = fields.indexOf(m_column, 0);
    if (b.m_index < 0) {
        for (int i = 0; i < fields.size(); ++i)
            if (fields[i].compare(m_column, Qt::CaseInsensitive) == 0) b.m_index = i;
    }
    if (b.m_index < 0) throw std::invalid_argument(("filter on unknown column " + m_column).toStdString());
    b.m_value = m_value;
    // A double is written through its decimal here, as cellText() does for cells, so both sides of
    // a text comparison have the same form.
    b.m_folded = foldAscii(isNumeric(m_value) ? cellText(m_value) : m_value.toString());
    b.m_utf8 = b.m_folded.toUtf8();
    b.m_nullValue = m_value.isNull();
    // Text that parses as a number counts as numeric too, which matches the test in
    // compareValues().
    b.m_numeric = isNumeric(m_value) || Decimal::parse(m_value.toString()).has_value();
    if (b.m_numeric) {
        b.m_decimal = Decimal::fromVariant(m_value);
        bool ok = false;
        b.m_double = b.m_decimal.toString().toDouble(&ok); // correctly rounded
        b.m_doubleUsable = ok && std::fabs(b.m_double) < kFastDoubleLimit;
        // The limit checked above keeps the cast within qlonglong. The decimal comparison is still
        // needed: a value a hair above 2 may have 2.0 as its nearest double, and must not be
        // treated as the integer 2. For "5", all tests pass and m_integer is 5.
        if (b.m_doubleUsable && b.m_double == std::trunc(b.m_double) &&
            Decimal(qlonglong(b.m_double)) == b.m_decimal) {
            b.m_integral = true;
            b.m_integer = qlonglong(b.m_double);
        }
    }
    return b;
}

// Turns the order of cell against value into the operator's answer: with a cell of 7 and a value
// of 5, c is 1, so Greater holds and LessOrEqual doesn't. Searches are answered before this is
// reached.
bool Filter::Bound::holds(int c) const {
    switch (m_op) {
    case Op::Equals:
        return c == 0;
    case Op::NotEquals:
        return c != 0;
    case Op::Less:
        return c < 0;
    case Op::LessOrEqual:
        return c <= 0;
    case Op::Greater:
        return c > 0;
    case Op::GreaterOrEqual:
        return c >= 0;
    default:
        return false;
    }
}

bool Filter::Bound::matches(const QVector<QVariant>& row) const {
    switch (m_op) {
    case Op::All:
        // The first failing part decides. A group without parts matches every row under All and no
        // row under Any.
        for (const Bound& p : m_parts)
            if (!p.matches(row)) return false;
        return true;
    case Op::Any:
        for (const Bound& p : m_parts)
            if (p.matches(row)) return true;
        return false;
    default:
        return matchesCell(row.at(m_index));
    }
}

bool Filter::Bound::matches(const ColumnStore& rows, int row) const {
    switch (m_op) {
    case Op::All:
        for (const Bound& p : m_parts)
            if (!p.matches(rows, row)) return false;
        return true;
    case Op::Any:
        for (const Bound& p : m_parts)
            if (p.matches(rows, row)) return true;
        return false;
    default:
        return matchesStored(rows, row);
    }
}

bool Filter::Bound::matchesCell(const QVariant& cell) const {
    // A null on either side fails every condition, NotEquals included, much as in SQL;
    // matchesStored() keeps the same rule.
    if (cell.isNull() || !cell.isValid() || m_nullValue) return false;
    switch (m_op) {
    case Op::Contains:
    case Op::StartsWith: {
        const bool prefix = m_op == Op::StartsWith;
        if (cell.typeId() == QMetaType::QString)
            return containsFolded(*static_cast<const QString*>(cell.constData()), m_folded, prefix);
        return containsFolded(cellText(cell), m_folded, prefix);
    }
    default:
        return holds(compareValues(cell, m_value, m_folded));
    }
}

// The typed cells answer directly where the outcome is plain (texts, integers, reals against a number);
// the few other combinations go through the cell's value as above, so both roads agree.
bool Filter::Bound::matchesStored(const ColumnStore& rows, int row) const {
    const int col = m_index;
    const ColumnStore::Type type = rows.type(row, col);
    if (type == ColumnStore::Null || m_nullValue) return false;
    const bool search = m_op == Op::Contains || m_op == Op::StartsWith;
    switch (type) {
    case ColumnStore::Text: {
        const QByteArrayView hay = rows.bytes(row, col);
        if (search) return containsFoldedUtf8(hay, m_utf8, m_op == Op::StartsWith);
        // Equality can be decided on bytes, but ordering can't: UTF-8 byte order and QString's
        // UTF-16 order differ for some characters, so the ordering operators go on to
        // matchesCell().
        if (m_op == Op::Equals || m_op == Op::NotEquals) return holds(equalsFoldedUtf8(hay, m_utf8) ? 0 : 1);
        break;
    }
    case ColumnStore::Integer: {
        const qint64 v = rows.integer(row, col);
        if (search) {
            // The longest qint64, with its sign, takes 20 characters. to_chars() writes no
            // terminating zero, so res.ptr gives the length.
            char buf[24];
            const auto res = std::to_chars(buf, buf + sizeof buf, v);
            return containsFoldedUtf8(QByteArrayView(buf, res.ptr - buf), m_utf8, m_op == Op::StartsWith);
        }
        if (!m_numeric) break;
        // Integers are compared as such, without a detour through double. A value like 2.5 is not
        // integral and takes the decimal comparison below.
        if (m_integral) return holds(v < m_integer ? -1 : (v > m_integer ? 1 : 0));
        const auto c = Decimal(qlonglong(v)) <=> m_decimal;
        return holds(c < 0 ? -1 : (c > 0 ? 1 : 0));
    }
    case ColumnStore::Real: {
        // Searches need the cell's decimal text, and a value that is no number needs a text
        // comparison; matchesCell() does both.
        if (search || !m_numeric) break;
        const double d = rows.real(row, col);
        // A double's shortest decimal orders against a decimal as the double orders against that
        // decimal's nearest double, except when the two doubles are equal.
        const double a = std::fabs(d);
        // Cell 2.5 against value 3 is settled by the doubles alone. Equal doubles prove nothing,
        // because the value may have more digits than a double holds, so they go on to the exact
        // decimals, as do very large and very small cells.
        if (m_doubleUsable && a < kFastDoubleLimit && (d == 0 || a >= kFastDoubleFloor)) {
            if (d < m_double) return holds(-1);
            if (d > m_double) return holds(1);
        }
        const auto c = Decimal::fromDouble(d) <=> m_decimal;
        return holds(c < 0 ? -1 : (c > 0 ? 1 : 0));
    }
    default:
        break;
    }
    // Blobs, values kept as Other and the combinations left open above are tested as QVariants, at
    // the cost of building one for each cell.
    return matchesCell(rows.value(row, col));
}

} // namespace kelb::db
