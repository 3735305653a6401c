#pragma once
// "增加商品（采购退货）": the purchase-return add-goods dialog over the goods with a stock row in the
// return's warehouse; "确定" hands the staged lines to the return's work table and amount boxes.
#include "purchasing/linedialogs.h"

namespace kelb {

class TcgthzjspForm : public purchasing::AddGoodsDialog {
    Q_OBJECT
public:
    explicit TcgthzjspForm(QWidget* parent = nullptr);

    ui::DataGrid* DBGrid3; // 所选商品

    // The return form's opener: category tree, the warehouse lists for W, an empty staged list, the empty
    // search box, the first tab, WarehouseName = W and the caption. The caller gives its amount boxes.
    void prepare(const QString& warehouse, ui::CurrencyEdit* due, ui::CurrencyEdit* paid);

protected:
    void pick(ui::DataGrid* grid) override;
    void editStaged() override;
    void handOver() override;
};

namespace purchasing {
// "添加退货商品" (after the return form's warehouse check): prepares the dialog and shows it.
void OpenReturnAddGoods(QWidget* parent, const QString& warehouse, ui::CurrencyEdit* due,
                        ui::CurrencyEdit* paid);
} // namespace purchasing

} // namespace kelb
