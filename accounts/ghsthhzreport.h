#pragma once
// The returns summary per goods item of both account windows: the caller sets the title ("供货商退货汇总表",
// "客户退货汇总表") and prints its own summary dataset.
#include "sales/xsdhzreport.h"

namespace kelb {

class TghsthhzreportForm : public documents::ListLayout {
public:
    TghsthhzreportForm()
        : ListLayout("供货商退货汇总表",
                     {{"商品编号", "商品编号", 80},
                      {"商品名称", "商品名称", 150},
                      {"规格型号", "规格型号", 95},
                      {"单位", "单位", 50},
                      {"退货数量", "退货数量", 80, true},
                      {"退货总金额", "退货总金额", 90, true},
                      {"库存数量", "库存数量", 80, true}},
                     "QRLabel12", {{2, 1, "--------"}, {3, 1, "----"}}) {
        sales::NameListFields(*this, {"QRDBText1", "QRDBText2", "QRDBText3", "QRDBText5", "QRDBText6",
                                      "QRDBText7", "QRDBText8"});
    }
};

} // namespace kelb
