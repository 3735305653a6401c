/*
 * Sets up PricedEditDialog for charge items, with 收费金额 as the price column.
 */
#include "outpatient/sfxm.h"

#include "outpatient/outpatientlists.h"

namespace kelb {

TsfxmForm::TsfxmForm(QWidget* parent)
    : PricedEditDialog("收费项目设置", outpatient::chargeItemShape(), "项目名称：", "收费金额", parent) {}

} // namespace kelb
