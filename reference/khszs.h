#pragma once
// "客户设置": adds a customer (with its opening balance) or changes one; opened by the customer list and
// the customer picker.
#include "reference/partyforms.h"

namespace kelb {

class TkhszsForm : public reference::PartyEditDialog {
    Q_OBJECT
public:
    explicit TkhszsForm(QWidget* parent = nullptr)
        : PartyEditDialog(reference::PartyKind::Customer, "客户设置", parent) {}
};

} // namespace kelb
