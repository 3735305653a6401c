#pragma once
// "客户查询": filters the customer list by name, contact, telephone and address.
#include "reference/partyforms.h"

namespace kelb {

class TkhcxForm : public reference::ListFilterDialog {
    Q_OBJECT
public:
    explicit TkhcxForm(QWidget* parent = nullptr)
        : ListFilterDialog("客户查询", reference::partyShape(reference::PartyKind::Customer), parent) {}
};

} // namespace kelb
