#pragma once
// The printed sales summary per goods item, with the sums of quantity, amount and current stock.
#include "documents/listlayout.h"

namespace kelb {

namespace sales {
// Gives the fields of a list layout the names of their design, the n-th column's field getting names[n-1].
inline void NameListFields(documents::ListLayout& layout, const QStringList& names) {
    for (int n = 1; n <= names.size(); ++n)
        layout.fieldElement(n).name = QStringLiteral("Field%1").arg(n);
    for (int n = 1; n <= names.size(); ++n)
        layout.QuickRep1.element(QStringLiteral("Field%1").arg(n)).name = names[n - 1];
}

} // namespace sales

class TxsdhzreportForm : public documents::ListLayout {
public:
    TxsdhzreportForm()
        : ListLayout("商品销售汇总表",
                     {{"商品编号", "商品编号", 80},
                      {"商品名称", "商品名称", 120},
                      {"规格型号", "规格型号", 100},
                      {"单位", "单位", 70},
                      {"销售数量", "销售数量", 70, true},
                      {"销售总金额", "销售总金额", 80, true},
                      {"库存数量", "库存数量", 70, true},
                      {"生产厂商", "生产厂商", 110}},
                     "QRLabel12", {{2, 1, "--------"}, {3, 1, "----"}, {7, 1, "--------"}}, 12) {
        sales::NameListFields(*this, {"QRDBText1", "QRDBText2", "QRDBText3", "QRDBText5", "QRDBText6",
                                      "QRDBText7", "QRDBText8", "QRDBText4"});
    }
};

} // namespace kelb
