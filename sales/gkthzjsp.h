#pragma once
// "增加商品（销售退货）": the customer-return add-goods dialog over the goods with a stock row in the
// warehouse the goods come back into; "确定" hands the staged lines to the return's work table and amount
// boxes.
#include "purchasing/linedialogs.h"

namespace kelb {

class TgkthzjspForm : public purchasing::AddGoodsDialog {
    Q_OBJECT
public:
    explicit TgkthzjspForm(QWidget* parent = nullptr);

    ui::DataGrid* DBGrid3; // 所选商品

    // The return form's opener: category tree, the warehouse lists for W, an empty staged list, the empty
    // search box, the first tab and WarehouseName = W. The caller gives its amount boxes.
    void prepare(const QString& warehouse, ui::CurrencyEdit* due, ui::CurrencyEdit* paid);

protected:
    void pick(ui::DataGrid* grid) override;
    void editStaged() override;
    void handOver() override;
};

namespace sales {
// "添加退货商品" (after the return form's warehouse check): prepares the dialog under the hourglass and shows
// it.
void OpenCustomerReturnAddGoods(QWidget* parent, const QString& warehouse, ui::CurrencyEdit* due,
                                ui::CurrencyEdit* paid);
} // namespace sales

} // namespace kelb
