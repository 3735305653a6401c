/*
 * Adds a full-day check to the shared numbering: NextDayNumber() reports a full day as an empty
 * result, and IssueDayNumber() turns that into an exception.
 */
#include "inventory/daynumber.h"

#include "reference/docnumber.h"

namespace kelb::inventory {

std::optional<QString> NextDayNumber(db::Connection& conn, const NumberSeries& series, const QDate& date) {
    // The length test below suits a two-letter prefix; a longer one would make each number look
    // like a full day.
    const QString number = reference::NextDocumentNumber(conn, series.prefix, date, series.table,
                                                         series.numberColumn, series.dateColumn);
    // Past 9999 the sequence no longer fits its four digits.
    if (number.size() != 12) return std::nullopt;
    return number;
}

QString IssueDayNumber(db::Connection& conn, const NumberSeries& series, const QDate& date) {
    if (std::optional<QString> number = NextDayNumber(conn, series, date)) return *number;
    throw NumberingFull(QStringLiteral("%1的“%2”单号已经用完（每天最多9999张），不能再保存！")
                            .arg(date.toString(Qt::ISODate), series.prefix));
}

} // namespace kelb::inventory
