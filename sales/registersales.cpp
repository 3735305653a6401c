/*
 * Binds three entry names to lambdas, so a window is created only when its entry is called.
 */
#include "sales/registersales.h"

#include "app/shell/openers.h"
#include "sales/gkth.h"
#include "sales/spxs.h"
#include "sales/xsdjcx.h"

namespace kelb {

void registerSalesOpeners() {
    openers::set("药品批发零售", [] { OpenSaleForm(); });
    openers::set("药品顾客退货", [] { OpenCustomerReturnForm(); });
    openers::set("销售单据查询", [] { OpenSalesQuery(2); });
}

} // namespace kelb
