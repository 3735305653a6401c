#pragma once
// "供货情况高级查询" / "退货情况高级查询" of the supplier account window.
#include "accounts/advancedquery.h"

namespace kelb {

class TwlzwghsgjcxForm : public accounts::AdvancedQueryDialog {
    Q_OBJECT
public:
    explicit TwlzwghsgjcxForm(QWidget* parent = nullptr)
        : AdvancedQueryDialog(reference::PartyKind::Supplier, parent) {}
};

} // namespace kelb
