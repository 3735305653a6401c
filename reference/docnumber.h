#pragma once
// Document numbers: a two-letter prefix, the date as yymmdd and a four-digit sequence of that day, twelve
// characters ("KF2503150001" is the first "KF" number of 15 March 2025). A day holds at most 9999 numbers of
// a kind.
#include "platform/db/connection.h"

#include <QDate>
#include <QString>
#include <optional>

namespace kelb::reference {

// A number a save cannot use: the day's 9999 numbers of the kind are used up, or a stored document already
// holds the number. message() is the operator's text. A DbError, so a handler that does not refuse it itself
// still shows it and ends; it is thrown before anything of the save is written.
class NumberRefused : public db::DbError {
public:
    using db::DbError::DbError;
};

// Where a kind's numbers are found: the register or header table with its number and date columns. Table and
// column names are fixed by the caller's code, never taken from an operator.
struct NumberSeries {
    QString prefix;                                  // "PD"
    QString table;                                   // "盘点单"
    QString numberColumn = QStringLiteral("单据号"); // "盘点单号"
    QString dateColumn = QStringLiteral("开单日期"); // "盘点时间"
};

// The next number of the series for the date: one more than the highest sequence (characters 9 on, read as a
// whole number) among the rows whose date column is that date, "0001" when there is none; nullopt when the
// day already holds its 9999th number.
std::optional<QString> NextDocumentNumber(db::Connection& conn, const NumberSeries& series,
                                          const QDate& date);

// The same for a save: throws NumberRefused when the day is full.
QString IssueDocumentNumber(db::Connection& conn, const NumberSeries& series, const QDate& date);

// Issues the next number of a register kind for the date and writes its register row (开单日期, 单据号) in
// the caller's transaction; returns the number. Throws NumberRefused, writing nothing, when the day is full
// or when a stored document header (单据汇总) already holds the number (a register that lags behind the
// documents).
QString RegisterDocumentNumber(db::Connection& conn, const QString& prefix, const QDate& date,
                               const QString& registerTable);

} // namespace kelb::reference
