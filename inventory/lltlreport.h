#pragma once
// The printed transfer "库存调拨单": the two warehouses, handler, number and date at the head, one boxed row
// per line, the sum of the quantities, the remark and the operator. The caller sets the labels; QRLabel7
// and QRLabel8 are the out and in warehouses.
#include "inventory/docreport.h"

namespace kelb {

class TlltlreportForm : public inventory::DocumentReport {
public:
    TlltlreportForm();
};

} // namespace kelb
