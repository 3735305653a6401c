#include "inventory/registerinventory.h"

#include "app/shell/openers.h"
#include "inventory/bsby.h"
#include "inventory/dqkccx.h"
#include "inventory/gqcx.h"
#include "inventory/kcbj.h"
#include "inventory/kcdb.h"
#include "inventory/sppd.h"

namespace kelb {

void registerInventoryOpeners() {
    openers::set("药品库存调拨", [] { OpenTransferForm(); });
    openers::set("药品报损报溢", [] { OpenLossSurplusForm(); });
    openers::set("药品库存盘点", [] { OpenStocktaking(); });
    openers::set("药品库存查询", [] { OpenCurrentStock(); });
    openers::set("药品库存报警", [] { OpenStockAlerts(); });
    // The login and the main window's expiry entries show the expiry window through this name.
    openers::set("ShowExpiryWindow", [] { ShowExpiryWindow(); });
}

} // namespace kelb
