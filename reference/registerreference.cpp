#include "reference/registerreference.h"

#include "app/shell/openers.h"
#include "reference/spjbxx.h"
#include "reference/spxxsz.h"

namespace kelb {

void registerReferenceOpeners() {
    openers::set("药品信息设置", [] { OpenGoodsWindow(); });
    // The payment methods, without a box of the caller to refill; a form that has such a box calls
    // OpenPickListEditor(3, box) itself.
    openers::set("TspjbxxForm", [] { OpenPickListEditor(3, nullptr); });
}

} // namespace kelb
