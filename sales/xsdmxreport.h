/*
 * Fixes the ten columns of the printed sale line list in its constructor and adds no other
 * behaviour to the ListLayout base.
 */
#pragma once
// The printed sale lines, with the sums of quantity, amount and profit.
#include "sales/xsdhzreport.h"

namespace kelb {

class TxsdmxreportForm : public documents::ListLayout {
public:
    TxsdmxreportForm()
        : ListLayout("商品销售明细表",
                     {{"开单日期", "销售日期", 80},
                      {"销售单号", "单据号", 80},
                      {"商品编号", "商品编号", 80},
                      {"商品名称", "商品名称", 100},
                      {"规格型号", "规格型号", 75},
                      {"单位", "单位", 55},
                      {"单价", "单价", 55, false, true},
                      {"数量", "数量", 55, true},
                      {"总金额", "总金额", 70, true},
                      {"利润", "利润", 60, true}},
                     "QRLabel13", {{2, 5, "-------------------------------"}}) {
        // Names go by column position, so this list must keep step with the columns above: the
        // third column, 商品编号, gets QRDBText5. The renaming goes through Field1 to Field10 first,
        // so that a new name cannot clash with one another column still holds.
        sales::NameListFields(*this, {"QRDBText1", "QRDBText2", "QRDBText5", "QRDBText3", "QRDBText4",
                                      "QRDBText6", "QRDBText7", "QRDBText8", "QRDBText9", "QRDBText10"});
    }
};

} // namespace kelb
