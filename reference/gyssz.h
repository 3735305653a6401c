#pragma once
// "供货商信息": the supplier list with its edit and filter dialogs, its printed list and the button to
// the supplier account window.
#include "reference/ghsszreport.h"
#include "reference/gyscx.h"
#include "reference/gysszs.h"

namespace kelb {

class TghsszForm : public reference::PartyListWindow {
    Q_OBJECT
public:
    explicit TghsszForm(QWidget* parent = nullptr)
        : PartyListWindow(reference::PartyKind::Supplier, "供货商信息", parent),
          editForm(new TghsszsForm(this)), filterForm(new TghscxForm(this)) {
        setEditor(editForm, filterForm, &report);
    }

    TghsszsForm* editForm;
    TghscxForm* filterForm;
    TghsszreportForm report;
};

// The opener of "供货商设置" (after the permission gate): prepares the list and shows it modally.
void OpenSupplierList();

} // namespace kelb
