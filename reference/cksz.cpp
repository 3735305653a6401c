/*
 * Describes the warehouse table once, for its list, edit and filter windows to share, and opens
 * the list modally after preparing it.
 */
#include "reference/cksz.h"

#include "platform/ui/modal.h"

namespace kelb {

namespace reference {

const ListShape& warehouseShape() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. Filter columns and labels correspond by position.
    static const ListShape shape{
        .table = "仓库",
        .nameColumn = "仓库名称",
        .dataset = &TkelbDMForm::ADODS_ck,
        .gridWidths = {{1, 120}, {2, 120}, {3, 120}, {4, 170}, {5, 200}},
        .emptyName = "仓库名称不能为空！",
        .repeatedName = "仓库名称不能重复！",
        .deleteQuestion = "是否要删除该仓库信息？",
        .protectedName = {}, // no row is protected
        .protectedRefusal = {},
        .filterColumns = {"仓库名称", "负责人", "联系电话", "仓库地址"},
        .filterLabels = {"仓库名称：", "负 责 人：", "联系电话：", "仓库地址："},
    };
    return shape;
}

} // namespace reference

void OpenWarehouseList() {
    TckszForm form;
    form.prepare();
    ui::showModal(form);
}

} // namespace kelb
