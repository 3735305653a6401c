#pragma once
// "医师设置": adds a doctor with the department he works in (chosen from the list, no free text).
#include "reference/listshape.h"

class QComboBox;

namespace kelb {

class TyssingleForm : public reference::ListEditDialog {
    Q_OBJECT
public:
    explicit TyssingleForm(QWidget* parent = nullptr);

    QLineEdit* Edit1;     // 医师姓名
    QComboBox* ComboBox1; // 所在科室

    // "增加" of the doctors: every 科室名称 in table order, none chosen, the name box empty.
    void prepareAdd() override;

protected:
    QLineEdit* nameBox() const override { return Edit1; }
    void clearBoxes() override;
    void fillFrom(const db::Dataset& row) override;
    void check() override;
    void write(db::Connection& conn) override;
};

} // namespace kelb
