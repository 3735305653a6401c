#pragma once
// "增加商品（销售退货）": the customer-return add-goods dialog over the goods with a stock row in the
// warehouse the goods come back into; "确定" hands the staged lines to the return's work table and amount
// boxes.
#include "documents/linedialogs.h"

namespace kelb {

class TgkthzjspForm : public documents::ReturnAddGoodsDialog {
    Q_OBJECT
public:
    explicit TgkthzjspForm(QWidget* parent = nullptr);

protected:
    std::unique_ptr<documents::BatchLineDialog> lineDialog() override;
};

namespace sales {
// "添加退货商品" (after the return form's warehouse check): prepares the dialog under the hourglass and shows
// it.
void OpenCustomerReturnAddGoods(QWidget* parent, const QString& warehouse, ui::CurrencyEdit* due,
                                ui::CurrencyEdit* paid);
} // namespace sales

} // namespace kelb
