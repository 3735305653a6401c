#pragma once
// Registers the openers of the inventory documents (transfers, loss and surplus, stocktaking) under the
// names of the main window's entries. The main window applies CheckPermission before calling them.
namespace kelb {

void registerInventoryOpeners();

} // namespace kelb
