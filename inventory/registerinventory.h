#pragma once
// Registers the openers of the inventory windows (transfers, loss and surplus, stocktaking, current stock,
// stock alerts and the expiry window) under the names of the main window's entries. The main window applies
// CheckPermission before calling them.
namespace kelb {

void registerInventoryOpeners();

} // namespace kelb
