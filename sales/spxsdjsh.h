#pragma once
// "单据审核确认": the audit of the pending sale selected on the sale form's second tab, with the amount
// actually received.
#include "documents/orderform.h"

namespace kelb {

class TspxsdjshForm : public documents::OrderAuditDialog {
    Q_OBJECT
public:
    explicit TspxsdjshForm(QWidget* parent = nullptr);
};

} // namespace kelb
