#pragma once
// "客户消费汇总表": the customer consumption summary per goods item and customer, with the sums of quantity,
// amount and current stock.
#include "sales/xsdhzreport.h"

namespace kelb {

class TspxshzreportForm : public documents::ListLayout {
public:
    TspxshzreportForm()
        : ListLayout("商品销售汇总表",
                     {{"商品编号", "商品编号", 80},
                      {"商品名称", "商品名称", 130},
                      {"单位", "单位", 45},
                      {"规格型号", "规格型号", 80},
                      {"销售数量", "销售数量", 70, true},
                      {"销售金额", "销售总金额", 80, true},
                      {"库存数量", "库存数量", 70, true},
                      {"客户名称", "客户名称", 145}},
                     "QRLabel14", {{2, 2, "-------------"}, {7, 1, "--------"}}) {}
};

} // namespace kelb
