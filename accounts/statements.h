#pragma once
// The account statement of the account windows: one row per customer (客户帐务) or supplier (供货商帐务)
// with the goods sold or bought, the goods returned and what was due and paid over a date range, summed
// from the documents of the range. GUI-free.
#include "documents/stockmodel.h"

#include <QString>

namespace kelb::db {
class Connection;
}

namespace kelb::accounts {

// Empties the side's statement table and fills it with one row per partner in the order of the partner
// table (客户 / 供货商), or only the row of the partner named exactly `exactPartner` when that is not
// empty (none when no partner has that name). A partner without documents in the range gets zeros. One
// transaction: the table is refilled whole or left as it was. Returns the rows written.
int BuildAccountStatement(db::Connection& conn, documents::PartnerSide side, const QString& from,
                          const QString& to, const QString& exactPartner);

// Empties the side's statement table (the window's opening).
void ClearAccountStatement(db::Connection& conn, documents::PartnerSide side);

// The one statement of that build (parameters :time1, :time2 and, for one partner, :name), for measuring
// it beside the engine.
QString accountStatementSql(documents::PartnerSide side, bool onePartner);

} // namespace kelb::accounts
