#pragma once
// Registers the openers of the purchasing windows under the names of the main window's entries:
// "药品进货入库" (the purchase form), "药品进货退货" (the purchase-return form) and "采购单据查询" (the
// purchase query). The main window applies CheckPermission with the entry's name before calling them.
namespace kelb {

void registerPurchasingOpeners();

} // namespace kelb
