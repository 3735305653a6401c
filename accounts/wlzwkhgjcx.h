#pragma once
// "消费情况高级查询" / "退货情况高级查询" of the customer account window.
#include "accounts/advancedquery.h"

namespace kelb {

class TwlzwkhgjcxForm : public accounts::AdvancedQueryDialog {
    Q_OBJECT
public:
    explicit TwlzwkhgjcxForm(QWidget* parent = nullptr)
        : AdvancedQueryDialog(reference::PartyKind::Customer, parent) {}
};

} // namespace kelb
