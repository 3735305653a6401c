#include "sales/gkthxgsp.h"

#include "app/shell/kelbdm.h"
#include "platform/ui/modal.h"
#include "platform/ui/prompt.h"

#include <QLabel>
#include <QLineEdit>

namespace kelb {

using namespace purchasing;

TgkthxgspForm::TgkthxgspForm(QWidget* parent) : SaleHistoryLineDialog(parent, "商品销售历史") {
    setPriceCaption("退货单价：");
}

void TgkthxgspForm::save() {
    if (Edit1->text().trimmed().isEmpty()) Edit1->setText("0");
    if (Edit2->text().trimmed().isEmpty()) refuseAt(Edit2, "产品批号不能为空！", int(ui::Icon::Error));
    refreshStaleBatch();
    if (BatchStock.isZero() && ExpiryText.isEmpty())
        refuseAt(Edit2, "该批次商品在库存中不存在，请确认该批号是否正确！", int(ui::Icon::Exclamation));
    writeLine(typedLine(typedQuantity(), ExpiryText));
}

namespace sales {

void ChangeCustomerReturnLine(QWidget* parent, const QString& warehouse, ui::CurrencyEdit* due,
                              ui::CurrencyEdit* paid) {
    db::Dataset& lines = kelbDM().ADODS_tmpdj;
    TgkthxgspForm dialog(parent);
    if (!dialog.prepareFromLine(lines, warehouse)) return;
    dialog.OldLineTotal = Decimal::fromVariant(lines.value("总金额"));
    dialog.EditMode = WorkLine;
    dialog.IsNewLine = false;
    dialog.DueBox = due;
    dialog.PaidBox = paid;
    ui::showModal(dialog);
}

} // namespace sales

} // namespace kelb
