#include "reference/docnumber.h"

namespace kelb::reference {

QString NextDocumentNumber(db::Connection& conn, const QString& prefix, const QDate& date,
                           const QString& table, const QString& numberColumn, const QString& dateColumn) {
    const QString sql =
        QStringLiteral("select max([%1]) from [%2] where [%3]=:d").arg(numberColumn, table, dateColumn);
    const QVariant highest = conn.scalar(sql, {{"d", date.toString(Qt::ISODate)}});
    // Characters 9 to 12 of the highest number; a number without a readable sequence counts as none.
    const int last = highest.isNull() ? 0 : highest.toString().mid(8, 4).toInt();
    return prefix + date.toString("yyMMdd") + QStringLiteral("%1").arg(last + 1, 4, 10, QChar('0'));
}

QString RegisterDocumentNumber(db::Connection& conn, const QString& prefix, const QDate& date,
                               const QString& registerTable) {
    const QString number = NextDocumentNumber(conn, prefix, date, registerTable);
    conn.exec(QStringLiteral("insert into [%1] ([开单日期],[单据号]) values (:kdrq,:djh)").arg(registerTable),
              {{"kdrq", date.toString(Qt::ISODate)}, {"djh", number}});
    return number;
}

} // namespace kelb::reference
