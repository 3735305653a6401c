#pragma once
// "单据审核确认": the audit of one pending purchase order with the amount actually paid.
#include "purchasing/orderform.h"

namespace kelb {

class TcgjhdjshForm : public purchasing::OrderAuditDialog {
    Q_OBJECT
public:
    explicit TcgjhdjshForm(QWidget* parent = nullptr);
};

} // namespace kelb
