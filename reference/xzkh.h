#pragma once
// "选择客户": the customer picker of the document forms and the account window (OpenPartyPicker).
#include "reference/khszs.h"

namespace kelb {

class TxzkhForm : public reference::PartyPicker {
    Q_OBJECT
public:
    explicit TxzkhForm(QWidget* parent = nullptr)
        : PartyPicker(reference::PartyKind::Customer, "选择客户", parent), editForm(new TkhszsForm(this)) {
        setEditor(editForm);
    }

    TkhszsForm* editForm;
};

} // namespace kelb
