#include "platform/db/filter.h"

#include "platform/core/decimal.h"

#include <stdexcept>

namespace kelb::db {

QString foldAscii(const QString& s) {
    QString out = s;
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
    for (qsizetype i = 0; i <= last && i + m <= n; ++i) {
        qsizetype j = 0;
        while (j < m && foldUnit(hay[i + j].unicode()) == needle[j].unicode()) ++j;
        if (j == m) return true;
    }
    return false;
}

// -1, 0, 1; numbers compare as exact decimals, everything else as ASCII-folded text.
int compareValues(const QVariant& cell, const QVariant& value, const QString& foldedValue) {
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
    if (m_op == Op::All || m_op == Op::Any) {
        for (const Filter& p : m_parts) b.m_parts.push_back(p.bind(fields));
        return b;
    }
    b.m_index = fields.indexOf(m_column, 0);
    if (b.m_index < 0) {
        for (int i = 0; i < fields.size(); ++i)
            if (fields[i].compare(m_column, Qt::CaseInsensitive) == 0) b.m_index = i;
    }
    if (b.m_index < 0) throw std::invalid_argument(("filter on unknown column " + m_column).toStdString());
    b.m_value = m_value;
    b.m_folded = foldAscii(isNumeric(m_value) ? cellText(m_value) : m_value.toString());
    return b;
}

bool Filter::Bound::matches(const QVector<QVariant>& row) const {
    switch (m_op) {
    case Op::All:
        for (const Bound& p : m_parts)
            if (!p.matches(row)) return false;
        return true;
    case Op::Any:
        for (const Bound& p : m_parts)
            if (p.matches(row)) return true;
        return false;
    default:
        break;
    }
    const QVariant& cell = row.at(m_index);
    if (cell.isNull() || !cell.isValid() || m_value.isNull()) return false;
    switch (m_op) {
    case Op::Contains:
    case Op::StartsWith: {
        const bool prefix = m_op == Op::StartsWith;
        if (cell.typeId() == QMetaType::QString)
            return containsFolded(*static_cast<const QString*>(cell.constData()), m_folded, prefix);
        return containsFolded(cellText(cell), m_folded, prefix);
    }
    case Op::Equals:
        return compareValues(cell, m_value, m_folded) == 0;
    case Op::NotEquals:
        return compareValues(cell, m_value, m_folded) != 0;
    case Op::Less:
        return compareValues(cell, m_value, m_folded) < 0;
    case Op::LessOrEqual:
        return compareValues(cell, m_value, m_folded) <= 0;
    case Op::Greater:
        return compareValues(cell, m_value, m_folded) > 0;
    case Op::GreaterOrEqual:
        return compareValues(cell, m_value, m_folded) >= 0;
    default:
        return false;
    }
}

} // namespace kelb::db
