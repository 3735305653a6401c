#pragma once
// Registers the openers of the outpatient windows under the names of the main window's entries; the main
// window applies CheckPermission with the entry's name before calling them.
namespace kelb {

void registerOutpatientOpeners();

} // namespace kelb
