#include "outpatient/registeroutpatient.h"

#include "app/shell/openers.h"

namespace kelb {

void registerOutpatientOpeners() {}

} // namespace kelb
