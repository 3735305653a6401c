#pragma once
// The printed document list of a supplier's documents: date, supplier, number, kind, the four amounts with
// their sums, handler and operator. Callers whose query names the first four columns otherwise point
// fields 1 to 4 at their names (setFields).
#include "documents/listlayout.h"

namespace kelb {

class TwlzwghsreportForm : public documents::ListLayout {
public:
    TwlzwghsreportForm()
        : ListLayout("（供货商）往来帐务",
                     {{"日期", "开单日期", 70},
                      {"供货商名称", "供货商", 120},
                      {"单号", "单据号", 80},
                      {"类型", "单据类型", 65},
                      {"应付金额", "应付金额", 65, true},
                      {"实付金额", "实付金额", 65, true},
                      {"欠款金额", "欠款金额", 65, true},
                      {"优惠金额", "优惠金额", 65, true},
                      {"经办人", "经办人", 60},
                      {"操作员", "操作员", 60}},
                     "QRLabel14", {{2, 2, "--------------"}, {8, 2, "----------"}}) {}
};

} // namespace kelb
