#include "outpatient/registeroutpatient.h"

#include "app/shell/openers.h"
#include "outpatient/gzltj.h"
#include "outpatient/kssz.h"
#include "outpatient/sfxmsz.h"
#include "outpatient/xmtj.h"
#include "outpatient/ystj.h"

namespace kelb {

void registerOutpatientOpeners() {
    openers::set("工作量统计", [] { OpenWorkloadStats(); });
    openers::set("医疗费按医师统计", [] { OpenDoctorFeeStats(); });
    openers::set("医疗费按项目统计", [] { OpenItemFeeStats(); });
    openers::set("科室医师设置", [] { OpenDepartmentsAndDoctors(); });
    openers::set("挂号收费项目设置", [] { OpenTypesAndItems(); });
}

} // namespace kelb
