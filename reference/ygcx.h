#pragma once
// "员工查询": filters the employee list by four of its columns.
#include "reference/ygszs.h"

namespace kelb {

class TygcxForm : public reference::ListFilterDialog {
    Q_OBJECT
public:
    explicit TygcxForm(QWidget* parent = nullptr)
        : ListFilterDialog("员工查询", reference::employeeShape(), parent) {}
};

} // namespace kelb
