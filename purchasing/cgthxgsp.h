#pragma once
// "商品信息": the purchase-return line dialog. Proposes the warehouse's batch with the earliest expiry and
// refuses a batch the warehouse does not hold or a quantity above what the batch has left.
#include "documents/linedialogs.h"

namespace kelb {

class TcgthxgspForm : public documents::BatchLineDialog {
    Q_OBJECT
public:
    explicit TcgthxgspForm(QWidget* parent = nullptr);

    // Fills the dialog for a line of the return's "修改商品" (EditMode 2): labels, 当前库存 = the warehouse's
    // stock, price, quantity, batch and its stock from the current work line; false when the goods item is
    // gone.
    bool prepareFromWorkLine(const db::Dataset& lines, const QString& warehouse);

protected:
    void save() override;
};

namespace purchasing {
// The return form's "修改商品": nothing without a current line or when its goods item is gone.
void ChangeReturnWorkLine(QWidget* parent, const QString& warehouse, ui::CurrencyEdit* due,
                          ui::CurrencyEdit* paid);
} // namespace purchasing

} // namespace kelb
