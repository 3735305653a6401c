#pragma once
// "员工设置": the employee list with its edit and filter dialogs and its printed list.
#include "reference/ygcx.h"
#include "reference/ygszreport.h"
#include "reference/ygszs.h"

namespace kelb {

class TygszForm : public reference::ListWindow {
    Q_OBJECT
public:
    explicit TygszForm(QWidget* parent = nullptr)
        : ListWindow("员工设置", reference::employeeShape(), parent), editForm(new TygszsForm(this)),
          filterForm(new TygcxForm(this)) {
        setParts(editForm, filterForm, &report);
    }

    TygszsForm* editForm;
    TygcxForm* filterForm;
    TygszreportForm report;
};

// The opener of "员工设置" (after the permission gate): prepares the list and shows it modally.
void OpenEmployeeList();

} // namespace kelb
