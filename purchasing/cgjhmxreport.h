#pragma once
// The printed purchase lines, with the sums of quantity and amount. Callers set the date column's field
// (QRDBText1) and the number column's title (QRLabel5, head 2) to their own.
#include "documents/listlayout.h"

namespace kelb {

class TcgjhmxreportForm : public documents::ListLayout {
public:
    TcgjhmxreportForm()
        : ListLayout("商品采购进货明细表",
                     {{"开单日期", "进货日期", 80},
                      {"单据号", "单据号", 80},
                      {"商品名称", "商品名称", 120},
                      {"规格型号", "规格型号", 90},
                      {"产品批号", "产品批号", 70},
                      {"有效期至", "有效期至", 70},
                      {"单位", "单位", 40},
                      {"单价", "单价", 50, false, true},
                      {"数量", "数量", 50, true},
                      {"总金额", "总金额", 60, true}},
                     "QRLabel13", {{2, 6, "-------------------------------"}}) {
        nameHead(2, "QRLabel5");
    }
};

} // namespace kelb
