#pragma once
// The daily numbers of the inventory documents ("DB", "BS", "BY", "PD"): the shared document-number rule
// with its four-digit sequence, which holds at most 9999 documents of a kind a day.
#include "platform/db/connection.h"

#include <QDate>
#include <QString>
#include <optional>

namespace kelb::inventory {

// The day already holds its 9999th number of the kind; message() is the operator's text. A DbError, so a
// handler that does not refuse it itself still shows it and ends.
class NumberingFull : public db::DbError {
public:
    using db::DbError::DbError;
};

struct NumberSeries {
    QString prefix;       // "PD"
    QString table;        // "盘点单"
    QString numberColumn; // "盘点单号"
    QString dateColumn;   // "盘点时间"
};

// The next number of the series for the date; nullopt when the day is full.
std::optional<QString> NextDayNumber(db::Connection& conn, const NumberSeries& series, const QDate& date);

// The same for a save: throws NumberingFull when the day is full.
QString IssueDayNumber(db::Connection& conn, const NumberSeries& series, const QDate& date);

} // namespace kelb::inventory
