#pragma once
// The printed purchase summary per goods item, with the sums of quantity, amount and current stock.
#include "documents/listlayout.h"

namespace kelb {

class TcgjhhzreportForm : public documents::ListLayout {
public:
    TcgjhhzreportForm()
        : ListLayout("商品采购进货汇总表",
                     {{"商品编号", "商品编号", 80},
                      {"商品名称", "商品名称", 150},
                      {"规格型号", "规格型号", 100},
                      {"单位", "单位", 80},
                      {"数量", "数量", 80, true},
                      {"总金额", "总金额", 80, true},
                      {"库存数量", "库存数量", 80, true}},
                     "QRLabel12", {{2, 1, "--------"}, {3, 1, "----"}}, 18) {}
};

} // namespace kelb
