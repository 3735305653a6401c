#pragma once
// The expiry list: the work table 药品过期查询 refilled with the batches that have expired or expire soon.
#include <QString>

namespace kelb {

// Empties 药品过期查询 and fills it with every batch of 批号库存 whose stock is not zero (negative included)
// and whose expiry month begins no later than `days` days from today (and, for a negative number, no later
// than today). Expired batches are listed, and so are batches whose expiry month cannot be read as a date:
// they cannot be shown not to be due. A batch whose goods item is missing keeps its own goods name and has
// empty 单位, 规格型号 and 生产厂商. One statement, in one transaction. Returns the rows listed.
int BuildExpiryList(int days);

// The one insert of the build after the table is emptied; :due is the due month, "yyyy-mm".
QString expiryListStatement();

} // namespace kelb
