#include "purchasing/registerpurchasing.h"

#include "app/shell/openers.h"

namespace kelb {

void registerPurchasingOpeners() {
}

} // namespace kelb
