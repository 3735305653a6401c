#pragma once
// Document numbers: a two-letter prefix, the date as yymmdd and a four-digit sequence of that day, twelve
// characters ("KF2503150001" is the first "KF" number of 15 March 2025).
#include "platform/db/connection.h"

#include <QDate>
#include <QString>

namespace kelb::reference {

// The next number of the kind for the date: one more than the last four characters of the highest number
// in `table`.`numberColumn` among the rows whose `dateColumn` is that date, "0001" when there is none.
// Table and column names are fixed by the caller's code, never taken from an operator.
QString NextDocumentNumber(db::Connection& conn, const QString& prefix, const QDate& date,
                           const QString& table, const QString& numberColumn = QStringLiteral("单据号"),
                           const QString& dateColumn = QStringLiteral("开单日期"));

// Computes the next number for the date and writes it into a register (a table of 开单日期 and 单据号) in
// the caller's transaction; returns the number.
QString RegisterDocumentNumber(db::Connection& conn, const QString& prefix, const QDate& date,
                               const QString& registerTable);

} // namespace kelb::reference
