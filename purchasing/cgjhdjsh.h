#pragma once
// "单据审核确认": the audit of one pending purchase order with the amount actually paid.
#include "documents/orderform.h"

namespace kelb {

class TcgjhdjshForm : public documents::OrderAuditDialog {
    Q_OBJECT
public:
    explicit TcgjhdjshForm(QWidget* parent = nullptr);
};

} // namespace kelb
