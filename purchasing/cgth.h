#pragma once
// The purchase-return form and the whole return of a stored purchase.
#include <QString>

namespace kelb {

enum class WholeReturnMode {
    Fill = 1, // the return form is open and its 整单退货 opened the purchase query: fill that form
    Open = 2, // from the purchase query of the main window or the supplier account window: prepare and show it
};

// Fills the purchase-return form with the supplier, warehouse, handler, remark, amounts and lines of the stored
// purchase purchaseNo, and remembers the number so that the return's save marks the purchase returned. Open
// mode first applies the gate "药品进货退货" and then shows the form modally. A pending or already returned
// purchase is refused with its message; an unknown number ends silently. Returns true when the return form now
// holds the purchase (a fill-mode caller then closes itself). Refusals throw ui::Abort after their message.
bool StartWholeReturn(const QString& purchaseNo, WholeReturnMode mode);

} // namespace kelb
