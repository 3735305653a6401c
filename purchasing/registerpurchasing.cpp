#include "purchasing/registerpurchasing.h"

#include "app/shell/openers.h"
#include "purchasing/cgdjcx.h"

namespace kelb {

void registerPurchasingOpeners() {
    openers::set("采购单据查询", [] { OpenPurchaseQuery(2); });
}

} // namespace kelb
