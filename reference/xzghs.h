#pragma once
// "选择供货商": the supplier picker of the document forms and the account window (OpenPartyPicker).
#include "reference/gysszs.h"

namespace kelb {

class TxzghsForm : public reference::PartyPicker {
    Q_OBJECT
public:
    explicit TxzghsForm(QWidget* parent = nullptr)
        : PartyPicker(reference::PartyKind::Supplier, "选择供货商", parent), editForm(new TghsszsForm(this)) {
        setEditor(editForm);
    }

    TghsszsForm* editForm;
};

} // namespace kelb
