#pragma once
// "基本信息": one new value of a pick list (规格型号, 单位 or 付款方式, by ListKind), appended at once.
#include "reference/valueform.h"

namespace kelb {

class TspjbxxsForm : public ValueForm {
    Q_OBJECT
public:
    explicit TspjbxxsForm(QWidget* parent = nullptr);

    int ListKind = 0; // 1 规格型号, 2 单位, 3 付款方式

private:
    void save() override;
};

} // namespace kelb
