/*
 * Gives the shared entry dialog a single box, the department's name, and exposes it as Edit1.
 */
#include "outpatient/kssingle.h"

#include "outpatient/outpatientlists.h"

namespace kelb {

TkssingleForm::TkssingleForm(QWidget* parent)
    : PlainEditDialog("科室设置", outpatient::departmentShape(), {{"科室名称：", "Edit1", "科室名称"}},
                      parent),
      Edit1(box(0)) {}

} // namespace kelb
