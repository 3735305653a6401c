#pragma once
// "增加商品（采购退货）": the purchase-return add-goods dialog over the goods with a stock row in the
// return's warehouse; "确定" hands the staged lines to the return's work table and amount boxes.
#include "documents/linedialogs.h"

namespace kelb {

class TcgthzjspForm : public documents::ReturnAddGoodsDialog {
    Q_OBJECT
public:
    explicit TcgthzjspForm(QWidget* parent = nullptr);

protected:
    std::unique_ptr<documents::BatchLineDialog> lineDialog() override;
};

namespace purchasing {
// "添加退货商品" (after the return form's warehouse check): prepares the dialog and shows it.
void OpenReturnAddGoods(QWidget* parent, const QString& warehouse, ui::CurrencyEdit* due,
                        ui::CurrencyEdit* paid);
} // namespace purchasing

} // namespace kelb
