#include "reference/registerreference.h"

#include "app/shell/openers.h"
#include "reference/cksz.h"
#include "reference/gyssz.h"
#include "reference/khsz.h"
#include "reference/spjbxx.h"
#include "reference/spxxsz.h"
#include "reference/ygsz.h"

namespace kelb {

void registerReferenceOpeners() {
    openers::set("药品信息设置", [] { OpenGoodsWindow(); });
    // The payment methods, without a box of the caller to refill; a form that has such a box calls
    // OpenPickListEditor(3, box) itself.
    openers::set("TspjbxxForm", [] { OpenPickListEditor(3, nullptr); });
    openers::set("客户设置", [] { OpenCustomerList(); });
    openers::set("供货商设置", [] { OpenSupplierList(); });
    openers::set("仓库设置", [] { OpenWarehouseList(); });
    openers::set("员工设置", [] { OpenEmployeeList(); });
}

} // namespace kelb
