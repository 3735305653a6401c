#pragma once
// "供货商设置": adds a supplier (with its opening balance) or changes one; opened by the supplier list and
// the supplier picker.
#include "reference/partyforms.h"

namespace kelb {

class TghsszsForm : public reference::PartyEditDialog {
    Q_OBJECT
public:
    explicit TghsszsForm(QWidget* parent = nullptr)
        : PartyEditDialog(reference::PartyKind::Supplier, "供货商设置", parent) {}
};

} // namespace kelb
