#pragma once
// The returns lines of both account windows: the caller sets the title ("供货商退货明细表",
// "客户退货明细表"), the partner column's title (QRLabel12) and field (QRDBText9), and prints its own lines
// dataset.
#include "sales/xsdhzreport.h"

namespace kelb {

class TghsthmxreportForm : public documents::ListLayout {
public:
    TghsthmxreportForm()
        : ListLayout("供货商退货明细表",
                     {{"单据号", "单据号", 85},
                      {"退货日期", "退货日期", 70},
                      {"商品编号", "商品编号", 70},
                      {"商品名称", "商品名称", 115},
                      {"退货单价", "退货单价", 55, false, true},
                      {"退货数量", "退货数量", 55, true},
                      {"总金额", "总金额", 70, true},
                      {"经办人", "经办人", 60},
                      {"供货商名称", "供货商名称", 120}},
                     "QRLabel13",
                     {{2, 1, "--------"},
                      {3, 1, "--------"},
                      {4, 1, "----"},
                      {7, 1, "------"},
                      {8, 1, "----------"}}) {
        nameHead(9, "QRLabel12");
    }
};

} // namespace kelb
