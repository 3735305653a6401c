#pragma once
// "增加商品（采购进货）": the purchase add-goods dialog. Picks go through the purchase line dialog into the
// staged list; "确定" hands them to the open purchase (CallerMode 1) or to the selected pending order
// (CallerMode 2).
#include "documents/linedialogs.h"

namespace kelb {

class TcgjhzjspForm : public documents::OrderAddGoodsDialog {
    Q_OBJECT
public:
    explicit TcgjhzjspForm(QWidget* parent = nullptr);

    ui::DataGrid* DBGrid4; // 所选商品
    QLabel* Label5;        // 添加新商品
    QLabel* Label7;        // 刷新商品库

    // The purchase form's opener: OrderAddGoodsDialog::prepare and the caption.
    void prepare(int callerMode, const QString& warehouse);

protected:
    void pick(ui::DataGrid* grid) override;
    void editStaged() override;
};

namespace purchasing {
// "添加商品" (CallerMode 1: the open purchase and its amount boxes) and "新增商品" of the pending tab
// (CallerMode 2: the pending order selected in ADODS_dshjhd): prepares the dialog under the hourglass and
// shows it.
void OpenPurchaseAddGoods(QWidget* parent, int callerMode, const QString& warehouse, ui::CurrencyEdit* due,
                          ui::CurrencyEdit* paid, std::function<void()> orderChanged = {});
} // namespace purchasing

} // namespace kelb
