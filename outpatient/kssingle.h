#pragma once
// "科室设置": adds a department.
#include "reference/listshape.h"

namespace kelb {

class TkssingleForm : public reference::PlainEditDialog {
    Q_OBJECT
public:
    explicit TkssingleForm(QWidget* parent = nullptr);

    QLineEdit* Edit1; // 科室名称
};

} // namespace kelb
