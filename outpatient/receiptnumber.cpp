/*
 * Builds the next receipt number from the day and the highest number already stored for it.
 */
#include "outpatient/receiptnumber.h"

namespace kelb::outpatient {

QString NextReceiptNumber(db::Connection& conn, ReceiptSeries series, const QDate& day) {
    const QVariant highest =
        conn.scalar(series == ReceiptSeries::Desk
                        ? QStringLiteral("select max([流水号]) from [门诊收费] where [收费日期]=:sfrq")
                        : QStringLiteral("select max([流水号]) from [划价收费] where [日期]=:sfrq"),
                    {{"sfrq", day.toString(Qt::ISODate)}});
    // A highest number ending in 0012 gives 12, so the next one ends in 0013. The null of a day
    // without receipts counts as 0 and gives 0001.
    const int last = highest.isNull() ? 0 : highest.toString().mid(6, 4).toInt();
    return day.toString(QStringLiteral("yyMMdd")) + QStringLiteral("%1").arg(last + 1, 4, 10, QChar('0'));
}

bool fitsReceiptNumber(const QString& number) {
    return number.size() == 10;
}

} // namespace kelb::outpatient
