#pragma once
// "客户消费明细表": the customers' sale and return lines, with the sums of quantity, amount and profit.
#include "sales/xsdhzreport.h"

namespace kelb {

class TspxsmxreportForm : public documents::ListLayout {
public:
    TspxsmxreportForm()
        : ListLayout("商品销售明细表",
                     {{"单据号", "单据号", 85},
                      {"销售日期", "销售日期", 70},
                      {"商品编号", "商品编号", 70},
                      {"商品名称", "商品名称", 115},
                      {"单价", "单价", 50, false, true},
                      {"数量", "数量", 55, true},
                      {"总金额", "总金额", 70, true},
                      {"利润", "利润", 60, true},
                      {"客户名称", "客户名称", 125}},
                     "QRLabel13",
                     {{2, 1, "--------"}, {3, 1, "--------"}, {4, 1, "----"}, {8, 1, "--------"}}) {}
};

} // namespace kelb
