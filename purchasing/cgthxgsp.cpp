#include "purchasing/cgthxgsp.h"

#include "app/shell/kelbdm.h"
#include "platform/ui/currencyedit.h"
#include "platform/ui/modal.h"
#include "platform/ui/prompt.h"
#include "purchasing/worklines.h"

#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>

namespace kelb {

using namespace purchasing;

TcgthxgspForm::TcgthxgspForm(QWidget* parent) : BatchLineDialog(parent) {
    setPriceCaption("退货单价：");
}

bool TcgthxgspForm::prepareFromWorkLine(const db::Dataset& lines, const QString& warehouse) {
    if (!lines.isOpen() || lines.isEmpty()) return false;
    const QString code = lines.text("商品编号");
    const QVariant stock =
        kelbDM().mainADOC.scalar("select [数量] from [商品库存] where [商品编号]=:spbh and [收货仓库]=:shck",
                                 {{"spbh", code}, {"shck", warehouse}});
    if (!fillGoodsLabels(code, Decimal::fromVariant(stock).toString())) return false;
    WarehouseName = warehouse;
    fillFromLine(lines);
    const QString expiry = lines.text("有效期至");
    const purchasing::BatchStock batch = LookupBatchStock(kelbDM().mainADOC, code, warehouse, Edit2->text());
    const bool found = !batch.stock.isZero() || !batch.expiry.isEmpty();
    showBatch(batch.stock, batch.expiry, found);
    // The line keeps the expiry it was entered with.
    ExpiryText = expiry;
    openBatchGrid(code);
    return true;
}

void TcgthxgspForm::save() {
    if (Edit1->text().trimmed().isEmpty()) Edit1->setText("0");
    if (Edit2->text().trimmed().isEmpty()) refuseAt(Edit2, "产品批号不能为空！", int(ui::Icon::Error));
    refreshStaleBatch();
    if (BatchStock.isZero() && ExpiryText.isEmpty())
        refuseAt(Edit2, "该批次商品在库存中不存在，请确认该批号是否正确！", int(ui::Icon::Exclamation));
    const Decimal quantity = typedQuantity();
    // The return's other lines of the same batch take from the same stock.
    TkelbDMForm& dm = kelbDM();
    const QString code = Label11->text(), batch = Edit2->text().trimmed();
    Decimal others;
    if (EditMode == StagedLine) {
        const int current = IsNewLine ? -1 : dm.ADODS_tmpxzdj.currentRow();
        others = QuantityOfBatch(ReadWorkLines(dm.ADODS_tmpxzdj), code, batch, current) +
                 QuantityOfBatch(ReadWorkLines(dm.ADODS_tmpdj), code, batch);
    } else {
        others = QuantityOfBatch(ReadWorkLines(dm.ADODS_tmpdj), code, batch, dm.ADODS_tmpdj.currentRow());
    }
    if (quantity + others > BatchStock)
        refuseAt(Edit1, "库存数量小于采购退货数量，不允许退货！", int(ui::Icon::Exclamation));
    writeLine(typedLine(quantity, ExpiryText));
}

namespace purchasing {

void ChangeReturnWorkLine(QWidget* parent, const QString& warehouse, ui::CurrencyEdit* due,
                          ui::CurrencyEdit* paid) {
    db::Dataset& lines = kelbDM().ADODS_tmpdj;
    TcgthxgspForm dialog(parent);
    if (!dialog.prepareFromWorkLine(lines, warehouse)) return;
    dialog.OldLineTotal = Decimal::fromVariant(lines.value("总金额"));
    dialog.EditMode = WorkLine;
    dialog.IsNewLine = false;
    dialog.DueBox = due;
    dialog.PaidBox = paid;
    ui::showModal(dialog);
}

} // namespace purchasing

} // namespace kelb
