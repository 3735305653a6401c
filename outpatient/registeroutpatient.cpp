/*
 * Ties each menu entry's name to a function that opens its window, so a window is built only when
 * its opener is called. The name is the lookup key and need not equal the window's title: 挂号收费项目设置
 * opens a window titled 收费项目设置.
 */
#include "outpatient/registeroutpatient.h"

#include "app/shell/openers.h"
#include "outpatient/ghsf.h"
#include "outpatient/gzltj.h"
#include "outpatient/kssz.h"
#include "outpatient/mxcx.h"
#include "outpatient/mxsf.h"
#include "outpatient/sfcx.h"
#include "outpatient/sfxmsz.h"
#include "outpatient/xmtj.h"
#include "outpatient/ystj.h"

namespace kelb {

void registerOutpatientOpeners() {
    openers::set("挂号收费", [] { OpenRegistrationDesk(); });
    openers::set("明细划价收费", [] { OpenItemisedCharging(); });
    openers::set("收费查询", [] { OpenChargeQuery(); });
    openers::set("明细划价收费查询", [] { OpenItemisedChargeQuery(); });
    openers::set("工作量统计", [] { OpenWorkloadStats(); });
    openers::set("医疗费按医师统计", [] { OpenDoctorFeeStats(); });
    openers::set("医疗费按项目统计", [] { OpenItemFeeStats(); });
    openers::set("科室医师设置", [] { OpenDepartmentsAndDoctors(); });
    openers::set("挂号收费项目设置", [] { OpenTypesAndItems(); });
}

} // namespace kelb
