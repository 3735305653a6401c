#pragma once
// Registers the openers of the sales windows under the names of the main window's entries. The main
// window applies CheckPermission with the entry's name before calling them.
namespace kelb {

void registerSalesOpeners();

} // namespace kelb
