#pragma once
// Receipt numbers of the desk charges (门诊收费) and the itemised charges (划价收费): the day as yymmdd and
// a four-digit sequence of that day, ten characters, each series counted in its own header table.
#include "platform/db/connection.h"

#include <QDate>
#include <QString>

namespace kelb::outpatient {

enum class ReceiptSeries { Desk, Itemised };

// One more than characters 7 to 10 of the day's highest number, "0001" for the first receipt of the day.
// Past 9999 the sequence no longer fits: the result is then longer than ten characters and a save refuses it.
QString NextReceiptNumber(db::Connection& conn, ReceiptSeries series, const QDate& day);

// A number a save may store: exactly ten characters.
bool fitsReceiptNumber(const QString& number);

} // namespace kelb::outpatient
