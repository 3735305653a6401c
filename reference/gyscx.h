#pragma once
// "供货商查询": filters the supplier list by name, contact, telephone and address.
#include "reference/partyforms.h"

namespace kelb {

class TghscxForm : public reference::ListFilterDialog {
    Q_OBJECT
public:
    explicit TghscxForm(QWidget* parent = nullptr)
        : ListFilterDialog("供货商查询", reference::partyShape(reference::PartyKind::Supplier), parent) {}
};

} // namespace kelb
