/*
 * Adapts the shared add-goods dialog to purchase returns by naming its two goods lists and price
 * column. Its lines are edited in TcgthxgspForm, so they pass that dialog's batch stock check.
 */
#include "purchasing/cgthzjsp.h"

#include "app/shell/kelbdm.h"
#include "platform/ui/modal.h"
#include "purchasing/cgthxgsp.h"

namespace kelb {

using namespace documents;

namespace {

WarehouseGoodsLists purchaseReturnLists() {
    return {&TkelbDMForm::ADOQ_spqdjjck, &TkelbDMForm::ADOQ_splbjjck, "参考进价"};
}

} // namespace

TcgthzjspForm::TcgthzjspForm(QWidget* parent) : ReturnAddGoodsDialog(purchaseReturnLists(), parent) {
    setWindowTitle("增加商品（采购退货）");
}

std::unique_ptr<BatchLineDialog> TcgthzjspForm::lineDialog() {
    // The caller owns the dialog although it has a parent; deleting it first removes it from the
    // parent's children.
    return std::make_unique<TcgthxgspForm>(this);
}

namespace purchasing {

void OpenReturnAddGoods(QWidget* parent, const QString& warehouse, ui::CurrencyEdit* due,
                        ui::CurrencyEdit* paid) {
    TcgthzjspForm dialog(parent);
    dialog.prepare(warehouse, due, paid);
    ui::showModal(dialog);
}

} // namespace purchasing

} // namespace kelb
