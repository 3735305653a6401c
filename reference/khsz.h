#pragma once
// "客户设置": the customer list with its edit and filter dialogs, its printed list and the button to
// the customer account window.
#include "reference/khcx.h"
#include "reference/khszreport.h"
#include "reference/khszs.h"

namespace kelb {

class TkhszForm : public reference::PartyListWindow {
    Q_OBJECT
public:
    explicit TkhszForm(QWidget* parent = nullptr)
        : PartyListWindow(reference::PartyKind::Customer, "客户设置", parent), editForm(new TkhszsForm(this)),
          filterForm(new TkhcxForm(this)) {
        setEditor(editForm, filterForm, &report);
    }

    TkhszsForm* editForm;
    TkhcxForm* filterForm;
    TkhszreportForm report;
};

// The opener of "客户设置" (after the permission gate): prepares the list and shows it modally.
void OpenCustomerList();

} // namespace kelb
