#include "sales/registersales.h"

#include "app/shell/openers.h"

namespace kelb {

void registerSalesOpeners() {
}

} // namespace kelb
