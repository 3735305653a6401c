#pragma once
// The printed loss or surplus document: warehouse, date and number at the head, one boxed row per line with
// its remark, the sum of the quantities, the document remark, the handler and the operator. No price or
// amount is printed. The caller sets the labels; QRLabel3 and QRLabel8 are the warehouse's caption and name.
#include "inventory/docreport.h"

namespace kelb {

class TbsbyreportForm : public inventory::DocumentReport {
public:
    TbsbyreportForm();
};

} // namespace kelb
