/*
 * Helpers for charge windows that build amount boxes, keep due, tendered and change in step
 * through signals, and show a refusal at the box concerned.
 */
#include "outpatient/chargeform.h"

#include "platform/ui/currencyedit.h"
#include "platform/ui/prompt.h"

namespace kelb::outpatient {

ui::CurrencyEdit* AmountBox(QWidget* parent, const char* name, bool readOnly) {
    auto* box = new ui::CurrencyEdit(parent);
    box->setObjectName(name);
    box->setReadOnly(readOnly);
    if (readOnly) box->setFocusPolicy(Qt::NoFocus);
    return box;
}

void ChainAmounts(QObject* owner, ui::CurrencyEdit* due, ui::CurrencyEdit* tendered,
                  ui::CurrencyEdit* change) {
    // Both sides are rounded before subtracting, so 10.00 tendered against 9.996 due shows 0.00
    // rather than 0.004.
    const auto showChange = [=] { change->setValue(tendered->value().rounded(2) - due->value().rounded(2)); };
    QObject::connect(due, &ui::CurrencyEdit::valueChanged, owner, [=] {
        // A new due amount overwrites whatever was tendered before.
        tendered->setValue(due->value());
        showChange();
    });
    QObject::connect(tendered, &ui::CurrencyEdit::valueChanged, owner, showChange);
}

void ShowRefusal(const ChargeRefused& refused, const std::map<ChargeField, QWidget*>& boxes) {
    const auto box = boxes.find(refused.field());
    // A field without a box in the map still gets its message; only the focus stays put.
    if (box != boxes.end()) box->second->setFocus();
    ui::refuse(refused.text(), refused.exclamation() ? ui::Icon::Exclamation : ui::Icon::Error);
}

} // namespace kelb::outpatient
