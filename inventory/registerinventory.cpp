#include "inventory/registerinventory.h"

#include "app/shell/openers.h"
#include "inventory/bsby.h"
#include "inventory/kcdb.h"
#include "inventory/sppd.h"

namespace kelb {

void registerInventoryOpeners() {
    openers::set("药品库存调拨", [] { OpenTransferForm(); });
    openers::set("药品报损报溢", [] { OpenLossSurplusForm(); });
    openers::set("药品库存盘点", [] { OpenStocktaking(); });
}

} // namespace kelb
