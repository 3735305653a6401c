/*
 * Builds the five edit boxes from label, object name and column; box() counts from 0 in that
 * order, so reordering rows means reordering the Edit pointers.
 */
#include "reference/ckszs.h"

namespace kelb {

TckszsForm::TckszsForm(QWidget* parent)
    : PlainEditDialog("仓库设置", reference::warehouseShape(),
                      {{"仓库名称：", "Edit1", "仓库名称"},
                       {"负 责 人：", "Edit2", "负责人"},
                       {"联系电话：", "Edit3", "联系电话"},
                       {"仓库地址：", "Edit4", "仓库地址"},
                       {"备    注：", "Edit5", "备注"}},
                      parent),
      Edit1(box(0)), Edit2(box(1)), Edit3(box(2)), Edit4(box(3)), Edit5(box(4)) {}

} // namespace kelb
