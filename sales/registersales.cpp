#include "sales/registersales.h"

#include "app/shell/openers.h"
#include "sales/spxs.h"

namespace kelb {

void registerSalesOpeners() {
    openers::set("药品批发零售", [] { OpenSaleForm(); });
}

} // namespace kelb
