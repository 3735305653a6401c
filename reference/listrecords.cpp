/*
 * Builds the filters and SQL of the reference lists from column lists given by the caller. Values
 * travel as numbered parameters p0, p1 and so on, in column order, while table and column names go
 * into the SQL text in brackets and so must come from code.
 */
#include "reference/listrecords.h"

#include <stdexcept>

namespace kelb::reference {

std::optional<db::Filter> allContaining(const QStringList& columns, const QStringList& texts) {
    std::vector<db::Filter> tests;
    // The shorter list sets the limit: a text without a column is ignored.
    for (int i = 0; i < columns.size() && i < texts.size(); ++i) {
        const QString text = texts[i].trimmed();
        if (!text.isEmpty()) tests.push_back(db::Filter::contains(columns[i], text));
    }
    // Filter::all is not called with an empty list; nullopt tells the caller to filter nothing.
    if (tests.empty()) return std::nullopt;
    return db::Filter::all(std::move(tests));
}

std::optional<db::Filter> anyContaining(const QStringList& columns, const QString& text) {
    const QString t = text.trimmed();
    if (t.isEmpty()) return std::nullopt;
    std::vector<db::Filter> tests;
    for (const QString& c : columns)
        tests.push_back(db::Filter::contains(c, t));
    return db::Filter::any(std::move(tests));
}

bool nameExists(db::Connection& conn, const QString& table, const QString& nameColumn, const QString& name) {
    return conn.scalar(QStringLiteral("select count(*) from [%1] where [%2]=:mc").arg(table, nameColumn),
                       {{"mc", name}})
               .toInt() > 0;
}

namespace {
db::Params numbered(const QVariantList& values) {
    db::Params params;
    for (int i = 0; i < values.size(); ++i)
        params.insert(QStringLiteral("p%1").arg(i), values[i]);
    return params;
}
void checkSizes(const QStringList& columns, const QVariantList& values) {
    // An empty list would leave a statement without columns, and unequal lengths would leave
    // placeholders and values unpaired.
    if (columns.isEmpty() || columns.size() != values.size())
        throw std::invalid_argument("columns and values do not match");
}
} // namespace

void insertRecord(db::Connection& conn, const QString& table, const QStringList& columns,
                  const QVariantList& values) {
    checkSizes(columns, values);
    QStringList names, params;
    // For the columns a and b this gives ([a],[b]) values(:p0,:p1).
    for (int i = 0; i < columns.size(); ++i) {
        names << QStringLiteral("[%1]").arg(columns[i]);
        params << QStringLiteral(":p%1").arg(i);
    }
    conn.exec(
        QStringLiteral("insert into [%1] (%2) values(%3)").arg(table, names.join(','), params.join(',')),
        numbered(values));
}

void updateRecord(db::Connection& conn, const QString& table, qint64 id, const QStringList& columns,
                  const QVariantList& values) {
    checkSizes(columns, values);
    QStringList sets;
    for (int i = 0; i < columns.size(); ++i)
        sets << QStringLiteral("[%1]=:p%2").arg(columns[i]).arg(i);
    db::Params params = numbered(values);
    // The name bh cannot clash with the numbered names, which start with p.
    params.insert("bh", id);
    conn.exec(QStringLiteral("update [%1] set %2 where [编号]=:bh").arg(table, sets.join(',')), params);
}

} // namespace kelb::reference
