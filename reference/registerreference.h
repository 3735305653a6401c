#pragma once
// Registers the openers of the reference data: "药品信息设置" (the goods window), "TspjbxxForm" (the
// pick-list editor over the payment methods) and the lists "客户设置", "供货商设置", "仓库设置", "员工设置".
// The main window applies CheckPermission before calling them.
namespace kelb {

void registerReferenceOpeners();

} // namespace kelb
