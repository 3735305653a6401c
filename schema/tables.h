#pragma once
// The one declaration of every table of the database: columns in table order with their types, and the
// indexes. The DDL of a new database is generated from it; nothing else spells CREATE TABLE.
#include <QString>
#include <QStringList>
#include <vector>

namespace kelb::schema {

enum class ColumnType {
    Text,    // TEXT COLLATE NOCASE: codes, names and notes compare case-insensitively, as the forms expect
    Date,    // TEXT 'yyyy-mm-dd'
    Time,    // TEXT 'hh:nn:ss'
    Integer, // INTEGER
    YesNo,   // INTEGER 0/1
    Real,    // REAL: numbers, quantities, money
    AutoKey, // INTEGER PRIMARY KEY, numbers assigned in rising order and never reused
};

enum class TableKind { Permanent, Work };

struct Column {
    QString name;
    ColumnType type;
};

struct Index {
    QStringList columns;
    bool unique = false;
    // A partial index: the fixed condition (SQL over this table's columns) its rows satisfy.
    QString where = {};
    QString nameSuffix = {};
    // Declared after databases were already in use: those lack it until opened or restored (see
    // schema/compare.h), which adds it.
    bool addedLater = false;
};

struct Table {
    QString name;
    TableKind kind;
    std::vector<Column> columns;
    std::vector<Index> indexes;

    // Position of a column (exact name), -1 when absent.
    int columnIndex(const QString& column) const;
};

// Every table, in a fixed order.
const std::vector<Table>& tables();
const Table* findTable(const QString& name);

// The declared SQL type of a column type ("TEXT", "INTEGER", "REAL").
QString sqlType(ColumnType type);
// An identifier in double quotes (names come from this declaration only).
QString quoteIdentifier(const QString& name);

QString createTableStatement(const Table& table);
// The name of an index: ix_<table>_<columns joined by _><suffix>.
QString indexName(const Table& table, const Index& index);
// One statement per index, in the order of table.indexes.
QStringList createIndexStatements(const Table& table);
// All CREATE TABLE statements, then all CREATE INDEX statements.
QStringList createStatements();

} // namespace kelb::schema
