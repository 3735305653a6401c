#include "accounts/registeraccounts.h"

#include "app/shell/openers.h"

namespace kelb {

void registerAccountsOpeners() {}

} // namespace kelb
