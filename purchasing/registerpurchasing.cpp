/*
 * Ties three entry names to lambdas, so registering opens no window; each window is created only
 * when its opener is called.
 */
#include "purchasing/registerpurchasing.h"

#include "app/shell/openers.h"
#include "purchasing/cgdjcx.h"
#include "purchasing/cgjh.h"
#include "purchasing/cgth.h"

namespace kelb {

void registerPurchasingOpeners() {
    openers::set("药品进货入库", [] { OpenPurchaseForm(); });
    openers::set("药品进货退货", [] { OpenPurchaseReturnForm(); });
    openers::set("采购单据查询", [] { OpenPurchaseQuery(2); });
}

} // namespace kelb
