/*
 * Edits one purchase-return line and keeps the return from taking more of a batch than its stock.
 * Other lines of the same return draw on that stock too, so save adds them up before it compares.
 */
#include "purchasing/cgthxgsp.h"

#include "app/shell/kelbdm.h"
#include "documents/worklines.h"
#include "platform/ui/currencyedit.h"
#include "platform/ui/prompt.h"

#include <QLabel>
#include <QLineEdit>

namespace kelb {

using namespace documents;

TcgthxgspForm::TcgthxgspForm(QWidget* parent) : BatchLineDialog(parent) {
    setPriceCaption("退货单价：");
}

bool TcgthxgspForm::prepareFromWorkLine(const db::Dataset& lines, const QString& warehouse) {
    return prepareFromLine(lines, warehouse, StockShown::Warehouse);
}

void TcgthxgspForm::save() {
    checkBatchHeld();
    const Decimal quantity = typedQuantity();
    // The return's other lines of the same batch take from the same stock.
    TkelbDMForm& dm = kelbDM();
    const QString code = Label11->text(), batch = Edit2->text().trimmed();
    Decimal others;
    if (EditMode == StagedLine) {
        // Staged lines are not in the work table yet, so both tables count. The edited line is
        // left out because the typed quantity replaces its old one; −1 leaves out none for a new
        // line.
        const int current = IsNewLine ? -1 : dm.ADODS_tmpxzdj.currentRow();
        others = QuantityOfBatch(ReadWorkLines(dm.ADODS_tmpxzdj), code, batch, current) +
                 QuantityOfBatch(ReadWorkLines(dm.ADODS_tmpdj), code, batch);
    } else {
        others = QuantityOfBatch(ReadWorkLines(dm.ADODS_tmpdj), code, batch, dm.ADODS_tmpdj.currentRow());
    }
    // With a batch stock of 10 and 7 on other lines, 3 passes (10 is not above 10) and 4 is
    // refused.
    if (quantity + others > BatchStock)
        refuseAt(Edit1, "库存数量小于采购退货数量，不允许退货！", int(ui::Icon::Exclamation));
    writeLine(typedLine(quantity, ExpiryText));
}

namespace purchasing {

void ChangeReturnWorkLine(QWidget* parent, const QString& warehouse, ui::CurrencyEdit* due,
                          ui::CurrencyEdit* paid) {
    db::Dataset& lines = kelbDM().ADODS_tmpdj;
    TcgthxgspForm dialog(parent);
    if (dialog.prepareFromWorkLine(lines, warehouse)) dialog.showForChange(WorkLine, lines, due, paid);
}

} // namespace purchasing

} // namespace kelb
