/*
 * Sets the captions of the customer-return line dialog, saves its line and opens it for a change,
 * which happens only if prepareFromLine could fill it.
 */
#include "sales/gkthxgsp.h"

#include "app/shell/kelbdm.h"

namespace kelb {

using namespace documents;

TgkthxgspForm::TgkthxgspForm(QWidget* parent) : SaleHistoryLineDialog(parent, "商品销售历史") {
    setPriceCaption("退货单价：");
    setQuantityCaption("数    量：");
}

void TgkthxgspForm::save() {
    // Has to run before writeLine, so that a refused batch leaves the work line as it was.
    checkBatchHeld();
    writeLine(typedLine(typedQuantity(), ExpiryText));
}

namespace sales {

void ChangeCustomerReturnLine(QWidget* parent, const QString& warehouse, ui::CurrencyEdit* due,
                              ui::CurrencyEdit* paid) {
    db::Dataset& lines = kelbDM().ADODS_tmpdj;
    TgkthxgspForm dialog(parent);
    if (dialog.prepareFromLine(lines, warehouse)) dialog.showForChange(WorkLine, lines, due, paid);
}

} // namespace sales

} // namespace kelb
