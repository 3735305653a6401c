/*
 * Sets up the add-goods dialog for customer returns with its goods lists, the preset sale price
 * column and TgkthxgspForm for entering a line.
 */
#include "sales/gkthzjsp.h"

#include "app/shell/kelbdm.h"
#include "documents/documentform.h"
#include "platform/ui/modal.h"
#include "sales/gkthxgsp.h"

namespace kelb {

using namespace documents;

namespace {

WarehouseGoodsLists customerReturnLists() {
    return {&TkelbDMForm::ADOQ_spqdsjck, &TkelbDMForm::ADOQ_splbsjck, "预设售价"};
}

} // namespace

TgkthzjspForm::TgkthzjspForm(QWidget* parent) : ReturnAddGoodsDialog(customerReturnLists(), parent) {
    setObjectName("gkthzjspForm");
    setWindowTitle("增加商品（销售退货）");
}

std::unique_ptr<BatchLineDialog> TgkthzjspForm::lineDialog() {
    // The returned pointer owns the dialog although this form is its Qt parent, so it must be
    // released before the form is destroyed, or both would delete it.
    return std::make_unique<TgkthxgspForm>(this);
}

namespace sales {

void OpenCustomerReturnAddGoods(QWidget* parent, const QString& warehouse, ui::CurrencyEdit* due,
                                ui::CurrencyEdit* paid) {
    TgkthzjspForm dialog(parent);
    {
        // The inner block ends the busy cursor before the modal dialog starts.
        BusyCursor busy;
        dialog.prepare(warehouse, due, paid);
    }
    ui::showModal(dialog);
}

} // namespace sales

} // namespace kelb
