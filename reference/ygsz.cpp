/*
 * Describes the employee list once, as a table with its columns, messages and filters, and opens
 * the list window on it; the window, its edit dialog and its filter dialog take the same shape.
 */
#include "reference/ygsz.h"

#include "platform/ui/modal.h"

namespace kelb {

namespace reference {

const ListShape& employeeShape() {
    // Built on the first call and kept until the program ends, so the returned reference does not
    // dangle.
    static const ListShape shape{
        .table = "员工信息",
        .nameColumn = "员工姓名",
        .dataset = &TkelbDMForm::ADODS_ygxx,
        .gridWidths = {{1, 120}, {2, 120}, {3, 120}, {4, 170}, {5, 200}},
        .emptyName = "员工姓名不能为空！",
        .repeatedName = "员工姓名不能重复！",
        .deleteQuestion = "是否要删除该员工信息？",
        .protectedName = {}, // no row is protected
        .protectedRefusal = {},
        .filterColumns = {"员工姓名", "所任职务", "联系电话", "联系地址"},
        .filterLabels = {"员工姓名：", "所任职务：", "联系电话：", "联系地址："},
    };
    return shape;
}

} // namespace reference

void OpenEmployeeList() {
    TygszForm form;
    form.prepare();
    ui::showModal(form);
}

} // namespace kelb
