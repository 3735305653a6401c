#pragma once
// Registers the openers of the reference data: "药品信息设置" (the goods window) and "TspjbxxForm" (the
// pick-list editor over the payment methods). The main window applies CheckPermission before calling them.
namespace kelb {

void registerReferenceOpeners();

} // namespace kelb
