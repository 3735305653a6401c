/*
 * Derives the next number of a day from the highest one stored, with no separate counter.
 * NextDocumentNumber computes it, IssueDocumentNumber turns a full day into an exception, and
 * RegisterDocumentNumber also records it, so the next call counts on from there.
 */
#include "reference/docnumber.h"

namespace kelb::reference {

namespace {
constexpr int kLastSequence = 9999;
} // namespace

std::optional<QString> NextDocumentNumber(db::Connection& conn, const NumberSeries& series,
                                          const QDate& date) {
    // Read as a number: as text "…10000" would sort below "…9999". A tail that is no number counts as 0.
    const QString sql = QStringLiteral("select max(cast(substr([%1],9) as integer)) from [%2] where [%3]=:d")
                            .arg(series.numberColumn, series.table, series.dateColumn);
    const QVariant highest = conn.scalar(sql, {{"d", date.toString(Qt::ISODate)}});
    // max() over no rows is null, which makes the first number 0001.
    const qlonglong last = highest.isNull() ? 0 : highest.toLongLong();
    if (last >= kLastSequence) return std::nullopt;
    // Padded to four digits: a highest sequence of 41 gives 0042.
    return series.prefix + date.toString("yyMMdd") + QStringLiteral("%1").arg(last + 1, 4, 10, QChar('0'));
}

QString IssueDocumentNumber(db::Connection& conn, const NumberSeries& series, const QDate& date) {
    if (std::optional<QString> number = NextDocumentNumber(conn, series, date)) return *number;
    throw NumberRefused(QStringLiteral("%1的“%2”单号已经用完（每天最多9999张），不能再保存！")
                            .arg(date.toString(Qt::ISODate), series.prefix));
}

QString RegisterDocumentNumber(db::Connection& conn, const QString& prefix, const QDate& date,
                               const QString& registerTable) {
    // The series keeps its default columns, 单据号 and 开单日期, the same two the insert below fills.
    const QString number = IssueDocumentNumber(conn, {prefix, registerTable}, date);
    // An invalid result means no row was found. Checked before the insert, so a refusal writes
    // nothing.
    if (conn.scalar("select 1 from [单据汇总] where [单据号]=:djh", {{"djh", number}}).isValid())
        throw NumberRefused(
            QStringLiteral("单号%1已被一张已保存的单据占用（单号登记表落后于单据），本单据未保存！")
                .arg(number));
    conn.exec(QStringLiteral("insert into [%1] ([开单日期],[单据号]) values (:kdrq,:djh)").arg(registerTable),
              {{"kdrq", date.toString(Qt::ISODate)}, {"djh", number}});
    return number;
}

} // namespace kelb::reference
