/*
 * Compares an open SQLite database with the schema that a new one would have. newDatabaseObjects()
 * turns the table declarations into rows as sqlite_master lists them. schemaDifferences() matches
 * the file's rows against that list, and addLaterIndexes() takes from the same list the indexes
 * that an older file may lack.
 */
#include "schema/compare.h"

#include "schema/tables.h"

#include <QMap>
#include <QPair>

namespace kelb::schema {

namespace {
// The engine's own statement for the table it makes with the first AUTOINCREMENT key.
const QString kSequenceSql = QStringLiteral("CREATE TABLE sqlite_sequence(name,seq)");

QString kindName(const QString& type) {
    if (type == QLatin1String("table")) return QStringLiteral("表");
    if (type == QLatin1String("index")) return QStringLiteral("索引");
    if (type == QLatin1String("view")) return QStringLiteral("视图");
    if (type == QLatin1String("trigger")) return QStringLiteral("触发器");
    return type;
}
} // namespace

std::vector<SchemaObject> newDatabaseObjects() {
    std::vector<SchemaObject> out;
    bool sequence = false;
    for (const Table& t : tables()) {
        out.push_back({QStringLiteral("table"), t.name, t.name, createTableStatement(t)});
        for (const Column& c : t.columns)
            sequence = sequence || c.type == ColumnType::AutoKey;
    }
    // SQLite makes this table only when a table with an AUTOINCREMENT key exists, so it is
    // expected only if some column is an AutoKey.
    if (sequence) out.push_back({QStringLiteral("table"), QStringLiteral("sqlite_sequence"),
                                 QStringLiteral("sqlite_sequence"), kSequenceSql});
    for (const Table& t : tables()) {
        const QStringList statements = createIndexStatements(t);
        for (qsizetype i = 0; i < statements.size(); ++i) {
            // Position i pairs statement and index, so createIndexStatements() must give one
            // statement per declared index, in the same order.
            const Index& ix = t.indexes[size_t(i)];
            out.push_back({QStringLiteral("index"), indexName(t, ix), t.name, statements[i], ix.addedLater});
        }
    }
    return out;
}

QStringList schemaDifferences(db::Connection& conn) {
    using Key = QPair<QString, QString>; // type, name
    QMap<Key, SchemaObject> expected;
    for (const SchemaObject& o : newDatabaseObjects())
        expected.insert({o.type, o.name}, o);

    QStringList out;
    db::Statement st(conn, QStringLiteral("select type, name, tbl_name, sql from sqlite_master order by rowid"));
    while (st.next()) {
        const SchemaObject found{st.value(0).toString(), st.value(1).toString(), st.value(2).toString(),
                                 st.value(3).toString()};
        const auto it = expected.constFind({found.type, found.name});
        if (it == expected.constEnd()) {
            out << QStringLiteral("多余的%1：%2").arg(kindName(found.type), found.name);
            continue;
        }
        // The statement is compared as text, so a different spacing or quoting alone makes an
        // object count as different.
        if (it->table != found.table || it->sql != found.sql)
            out << QStringLiteral("%1 %2 的定义与本系统不同").arg(kindName(found.type), found.name);
        // Struck off once found, so that the loop below sees only what the file lacks. An object
        // with another definition is struck off too and is not reported a second time as missing.
        expected.erase(it);
    }
    for (const SchemaObject& missing : expected)
        if (!missing.addedLater)
            out << QStringLiteral("缺少%1：%2").arg(kindName(missing.type), missing.name);
    return out;
}

int addLaterIndexes(db::Connection& conn) {
    QStringList statements;
    for (const SchemaObject& o : newDatabaseObjects()) {
        if (!o.addedLater) continue;
        const QVariant found =
            conn.scalar(QStringLiteral("select count(*) from sqlite_master where type='index' "
                                       "and name=:n"),
                        {{"n", o.name}});
        // Only the name is looked up: an index of that name with another definition is left as it
        // is, and schemaDifferences() reports it. A second call finds nothing to add and returns 0
        // without starting a transaction.
        if (found.toInt() == 0) statements << o.sql;
    }
    if (statements.isEmpty()) return 0;
    conn.transaction([&] {
        for (const QString& statement : statements)
            conn.exec(statement);
    });
    return int(statements.size());
}

} // namespace kelb::schema
