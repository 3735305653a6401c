/*
 * Stores one callable per account window under its reference key; a window opens only when its
 * callable is run.
 */
#include "accounts/registeraccounts.h"

#include "accounts/wlzwghs.h"
#include "accounts/wlzwkh.h"
#include "app/shell/openers.h"
#include "reference/partyforms.h"

namespace kelb {

void registerAccountsOpeners() {
    openers::set(reference::kCustomerAccountsOpener, [] { OpenCustomerAccounts(); });
    openers::set(reference::kSupplierAccountsOpener, [] { OpenSupplierAccounts(); });
}

} // namespace kelb
