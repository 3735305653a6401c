#pragma once
// What the desk and the itemised-charge windows share: their amount boxes, the total → tendered → change
// chain, and the showing of a save's refusal at the box it is about.
#include "outpatient/charges.h"

#include <map>

class QObject;
class QWidget;

namespace kelb::ui {
class CurrencyEdit;
}

namespace kelb::outpatient {

ui::CurrencyEdit* AmountBox(QWidget* parent, const char* name, bool readOnly = false);

// tendered follows due; change := tendered − due at cents, whichever of the two moved.
void ChainAmounts(QObject* owner, ui::CurrencyEdit* due, ui::CurrencyEdit* tendered,
                  ui::CurrencyEdit* change);

// Puts the focus in the box of the refusal's field (when the form names one) and shows the refusal with its
// icon; ends the handler.
[[noreturn]] void ShowRefusal(const ChargeRefused& refused, const std::map<ChargeField, QWidget*>& boxes);

} // namespace kelb::outpatient
