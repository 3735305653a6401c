#pragma once
// "仓库设置": adds a warehouse or changes one (its name stays).
#include "reference/listshape.h"

namespace kelb {

namespace reference {
// The list shape of the warehouses (仓库).
const ListShape& warehouseShape();
} // namespace reference

class TckszsForm : public reference::PlainEditDialog {
    Q_OBJECT
public:
    explicit TckszsForm(QWidget* parent = nullptr);

    QLineEdit* Edit1; // 仓库名称
    QLineEdit* Edit2; // 负责人
    QLineEdit* Edit3; // 联系电话
    QLineEdit* Edit4; // 仓库地址
    QLineEdit* Edit5; // 备注
};

} // namespace kelb
