#pragma once
// Client-side filters: typed predicates over the rows a dataset holds. The operator's text is always a
// literal value (quotes and wildcard characters match themselves). Letters compare with ASCII case
// folding; NULL matches no test.
#include "platform/core/decimal.h"

#include <QByteArray>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <vector>

namespace kelb::db {

class ColumnStore;

class Filter {
public:
    enum class Op { Contains, StartsWith, Equals, NotEquals, Less, LessOrEqual, Greater, GreaterOrEqual, All, Any };

    static Filter contains(const QString& column, const QString& text);
    static Filter startsWith(const QString& column, const QString& text);
    static Filter equals(const QString& column, const QVariant& value);
    static Filter notEquals(const QString& column, const QVariant& value);
    static Filter less(const QString& column, const QVariant& value);
    static Filter lessOrEqual(const QString& column, const QVariant& value);
    static Filter greater(const QString& column, const QVariant& value);
    static Filter greaterOrEqual(const QString& column, const QVariant& value);
    static Filter all(std::vector<Filter> parts); // and
    static Filter any(std::vector<Filter> parts); // or

    Op op() const { return m_op; }
    const QString& column() const { return m_column; }
    const QVariant& value() const { return m_value; }
    const std::vector<Filter>& parts() const { return m_parts; }

    // Binds column names to positions among `fields` (names compare case-insensitively); throws
    // std::invalid_argument naming an unknown column.
    class Bound;
    Bound bind(const QStringList& fields) const;

private:
    friend class FilterBuilder;
    Op m_op = Op::All;
    QString m_column;
    QVariant m_value;
    std::vector<Filter> m_parts;
};

// A filter compiled against a dataset's fields, ready to test rows. Its operands are prepared once: the
// column's position, the text folded (and in UTF-8 for the stored texts), the number it reads as.
class Filter::Bound {
public:
    bool matches(const QVector<QVariant>& row) const;
    // The same test on a row of typed storage, without making values of its cells.
    bool matches(const ColumnStore& rows, int row) const;

private:
    friend class Filter;
    bool matchesCell(const QVariant& cell) const;
    bool matchesStored(const ColumnStore& rows, int row) const;
    bool holds(int comparison) const; // the comparison op applied to a -1/0/1 result

    Op m_op = Op::All;
    int m_index = -1;
    QVariant m_value;
    QString m_folded;      // the text of the value, ASCII-folded, for text tests
    QByteArray m_utf8;     // m_folded in UTF-8
    bool m_nullValue = false;
    bool m_numeric = false;  // the value compares as a number with numeric cells
    Decimal m_decimal;       // the value as a number
    double m_double = 0;     // the double nearest to m_decimal
    bool m_doubleUsable = false;
    bool m_integral = false; // m_decimal is the integer m_integer
    qint64 m_integer = 0;
    std::vector<Bound> m_parts;
};

// ASCII case folding as the filters and lookups use it.
QString foldAscii(const QString& s);
// The same folding on UTF-8 bytes: whether `text`, folded, equals `folded` (already folded).
bool equalsFoldedUtf8(QByteArrayView text, QByteArrayView folded);

} // namespace kelb::db
