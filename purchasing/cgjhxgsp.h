#pragma once
// "商品信息": the purchase line dialog (price, quantity, batch and expiry of one purchase line).
#include "documents/linedialogs.h"

namespace kelb::reference {
struct NewGoodsLine;
}

namespace kelb {

class TcgjhxgspForm : public documents::LineDialog {
    Q_OBJECT
public:
    explicit TcgjhxgspForm(QWidget* parent = nullptr);

    QLineEdit* Edit3; // expiry year
    QLineEdit* Edit4; // expiry month

    // Opens the purchase history of the code (ADOQ_jhspjl) in the grid and lays it out.
    void openHistory(const QString& code);
    // A new line of a goods item: quantity "1", the default batch and expiry, the price given.
    void fillNewLine(const Decimal& price);
    // The purchase form's and the add-goods dialog's "修改": labels from the goods item (its total stock),
    // price, quantity, batch and expiry from the current row; false when the item is gone.
    bool prepareFromLine(const db::Dataset& lines);

protected:
    void save() override;
    db::Dataset* gridDataset() const override;

private:
    void takeHistoryRow();
};

namespace purchasing {
// The purchase form's "修改商品" on its open lines (EditMode 2) and on a line of the selected pending order
// (EditMode 3, ADOQ_djmxdjh); nothing happens without a current line or when its goods item is gone.
void ChangePurchaseWorkLine(QWidget* parent, ui::CurrencyEdit* due, ui::CurrencyEdit* paid);
void ChangePendingOrderLineDialog(QWidget* parent, std::function<void()> orderChanged);
// The goods dialog's hand-over of a new item to the purchase line dialog (EditMode = CallerMode − 1).
void HandNewGoodsToPurchaseLine(QWidget* parent, const reference::NewGoodsLine& goods, int editMode,
                                ui::CurrencyEdit* due, ui::CurrencyEdit* paid);
// "新商品添加" / "添加新商品": prepares the goods dialog for a new item with the caller's CallerMode (2 the
// add-goods dialog, 3 the purchase form, whose amount boxes are given) and shows it modally.
void OpenNewGoodsForPurchase(QWidget* parent, int callerMode, ui::CurrencyEdit* due = nullptr,
                             ui::CurrencyEdit* paid = nullptr);
} // namespace purchasing

} // namespace kelb
