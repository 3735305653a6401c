#include "outpatient/registeroutpatient.h"

#include "app/shell/openers.h"
#include "outpatient/ghsf.h"
#include "outpatient/mxcx.h"
#include "outpatient/mxsf.h"
#include "outpatient/sfcx.h"

namespace kelb {

void registerOutpatientOpeners() {
    openers::set("挂号收费", [] { OpenRegistrationDesk(); });
    openers::set("明细划价收费", [] { OpenItemisedCharging(); });
    openers::set("收费查询", [] { OpenChargeQuery(); });
    openers::set("明细划价收费查询", [] { OpenItemisedChargeQuery(); });
}

} // namespace kelb
