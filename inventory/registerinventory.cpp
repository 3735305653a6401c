#include "inventory/registerinventory.h"

#include "app/shell/openers.h"

namespace kelb {

void registerInventoryOpeners() {
}

} // namespace kelb
