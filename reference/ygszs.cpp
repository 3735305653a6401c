/*
 * Builds the employee edit dialog from rows that give a label, a box name and a column.
 */
#include "reference/ygszs.h"

namespace kelb {

// box() counts rows from 0, not box names: Edit4 is row 2 because there is no Edit3. Inserting a
// row shifts the indexes after it.
TygszsForm::TygszsForm(QWidget* parent)
    : PlainEditDialog("员工设置", reference::employeeShape(),
                      {{"员工姓名：", "Edit1", "员工姓名"},
                       {"所任职务：", "Edit2", "所任职务"},
                       {"联系电话：", "Edit4", "联系电话"},
                       {"联系地址：", "Edit5", "联系地址"},
                       {"备    注：", "Edit6", "备注"}},
                      parent),
      Edit1(box(0)), Edit2(box(1)), Edit4(box(2)), Edit5(box(3)), Edit6(box(4)) {}

} // namespace kelb
