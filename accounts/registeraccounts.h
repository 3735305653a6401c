#pragma once
// Registers the openers of the customer and supplier account windows under the names of the main window's
// entries; the main window applies CheckPermission with the entry's name before calling them.
namespace kelb {

void registerAccountsOpeners();

} // namespace kelb
