#pragma once
// "员工设置": adds a employee or changes one (its name stays).
#include "reference/listshape.h"

namespace kelb {

namespace reference {
// The list shape of the employees (员工信息).
const ListShape& employeeShape();
} // namespace reference

class TygszsForm : public reference::PlainEditDialog {
    Q_OBJECT
public:
    explicit TygszsForm(QWidget* parent = nullptr);

    QLineEdit* Edit1; // 员工姓名
    QLineEdit* Edit2; // 所任职务
    QLineEdit* Edit4; // 联系电话
    QLineEdit* Edit5; // 联系地址
    QLineEdit* Edit6; // 备注
};

} // namespace kelb
