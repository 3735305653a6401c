#pragma once
// The rules the reference lists share, without windows: their search filters, the repeated-name check and
// writing one row. Table and column names come from the lists' code; the operator's texts are values.
#include "platform/db/connection.h"
#include "platform/db/filter.h"

#include <QStringList>
#include <QVariantList>
#include <optional>

namespace kelb::reference {

// The filter dialog: each column whose text (trimmed) is not empty must contain it; the tests joined by
// "and". No filter when every text is empty.
std::optional<db::Filter> allContaining(const QStringList& columns, const QStringList& texts);
// The picker's search: any of the columns contains the trimmed text; no filter for an empty text.
std::optional<db::Filter> anyContaining(const QStringList& columns, const QString& text);

bool nameExists(db::Connection& conn, const QString& table, const QString& nameColumn, const QString& name);

// Inserts a row of the columns' values; updates the columns of the row whose 编号 is id.
void insertRecord(db::Connection& conn, const QString& table, const QStringList& columns,
                  const QVariantList& values);
void updateRecord(db::Connection& conn, const QString& table, qint64 id, const QStringList& columns,
                  const QVariantList& values);

} // namespace kelb::reference
