/*
 * Sets up the shared priced-item dialog with the shape and captions for registration types.
 */
#include "outpatient/ghxx.h"

#include "outpatient/outpatientlists.h"

namespace kelb {

TghxxForm::TghxxForm(QWidget* parent)
    : PricedEditDialog("挂号项目设置", outpatient::registrationTypeShape(), "挂号名称：", "挂号价格",
                       parent) {}

} // namespace kelb
