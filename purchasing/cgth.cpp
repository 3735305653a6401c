#include "purchasing/cgth.h"

namespace kelb {

bool StartWholeReturn(const QString& purchaseNo, WholeReturnMode mode) {
    Q_UNUSED(purchaseNo);
    Q_UNUSED(mode);
    return false;
}

} // namespace kelb
