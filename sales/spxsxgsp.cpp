/*
 * Edits one sale line against a warehouse batch. openGrids() fills the batch tab and the history
 * tab for one goods code; on save, batch, expiry and stock are checked before the line is written.
 * The stock check adds what other lines already take from the same batch, and EditMode decides
 * which dataset those lines are read from. The two free functions at the end open the dialog on an
 * existing line of the open sale or of a pending one.
 */
#include "sales/spxsxgsp.h"

#include "app/shell/kelbdm.h"
#include "documents/worklines.h"
#include "platform/core/clock.h"
#include "platform/ui/currencyedit.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/modal.h"
#include "platform/ui/prompt.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

namespace kelb {

using namespace documents;

namespace sales {

SaleHistoryLineDialog::SaleHistoryLineDialog(QWidget* parent, const QString& historyTab, bool enterMovesFocus)
    : BatchLineDialog(parent, enterMovesFocus) {
    DBGrid2 = new ui::DataGrid(PageControl1);
    DBGrid2->setObjectName("DBGrid2");
    PageControl1->addTab(DBGrid2, historyTab);
}

void SaleHistoryLineDialog::openGrids(const QString& code) {
    openBatchGrid(code);
    db::Dataset& history = kelbDM().ADOQ_xsspjl;
    // Closed before its parameter changes and then opened again, so that the grid shows the sales
    // of this code and not of the one before.
    history.close();
    history.setParam("spbh", code);
    history.open();
    DBGrid2->setDataset(&history);
    ui::SetupGridColumns(*DBGrid2, {}, {{0, 80}, {1, 80}, {2, 70}, {3, 70}, {4, 70}});
    PageControl1->setCurrentIndex(0);
}

void SaleHistoryLineDialog::done(int result) {
    // Qt's accept() and reject() both end in done(), so the shared history query is closed either
    // way.
    kelbDM().ADOQ_xsspjl.close();
    BatchLineDialog::done(result);
}

} // namespace sales

// Enter has no meaning of its own in the sale line dialog.
TspxsxgspForm::TspxsxgspForm(QWidget* parent) : SaleHistoryLineDialog(parent, "商品销售记录", false) {
    setPriceCaption("参考售价：");
    // Push buttons in a Qt dialog are auto-default, so without these two calls Enter in an edit
    // box would press one of them.
    BitBtn1->setAutoDefault(false);
    BitBtn2->setAutoDefault(false);
}

Decimal TspxsxgspForm::otherLinesOfBatch() const {
    TkelbDMForm& dm = kelbDM();
    const QString code = Label11->text(), batch = Edit2->text().trimmed();
    // The line being edited must not count against itself, so its row is left out; -1 stands for
    // no row, as for a new line that is not in the list yet.
    const auto except = [](const db::Dataset& ds) { return ds.isOpen() ? ds.currentRow() : -1; };
    switch (EditMode) {
    case StagedLine: {
        Decimal others = QuantityOfBatch(ReadWorkLines(dm.ADODS_tmpxzdj), code, batch,
                                         IsNewLine ? -1 : except(dm.ADODS_tmpxzdj));
        // No row is left out here, because the line being edited is in the staged list and not
        // among the document's lines.
        if (DocumentLines) others += QuantityOfBatch(ReadWorkLines(*DocumentLines), code, batch);
        return others;
    }
    case OrderLine:
        return QuantityOfBatch(ReadWorkLines(dm.ADOQ_djmxdjh), code, batch, except(dm.ADOQ_djmxdjh));
    default:
        return QuantityOfBatch(ReadWorkLines(dm.ADODS_tmpdj), code, batch, except(dm.ADODS_tmpdj));
    }
}

void TspxsxgspForm::save() {
    // Refusing either question aborts before writeLine(), so nothing is written. With 10 in the
    // batch and 4 on other lines, typing 7 makes 11 and asks; typing 6 makes exactly 10 and
    // passes.
    checkBatchHeld();
    const Decimal quantity = typedQuantity();
    if (!ExpiryText.isEmpty() && sales::BatchExpired(ExpiryText, clock::today()) &&
        !ui::confirm("该批次商品已经过期，确定要进行销售吗？"))
        ui::abort();
    // The document's other lines of the same batch take from the same stock.
    if (quantity + otherLinesOfBatch() > BatchStock &&
        !ui::confirm("库存数量小于销售数量，将产生负库存，确定执行吗？"))
        ui::abort();
    writeLine(typedLine(quantity, ExpiryText));
}

namespace sales {

bool BatchExpired(const QString& expiry, const QDate& today) {
    const QString text = expiry.trimmed();
    const QDate first = QDate::fromString(text + "-01", "yyyy-MM-dd");
    // Empty text also ends here as expired; save() asks only when ExpiryText is not empty, so a
    // line without an expiry raises no question.
    if (text.size() != 7 || !first.isValid()) return true;
    return today > first;
}

void ChangeSaleWorkLine(QWidget* parent, int editMode, const QString& warehouse, ui::CurrencyEdit* due,
                        ui::CurrencyEdit* paid) {
    db::Dataset& lines = kelbDM().ADODS_tmpdj;
    TspxsxgspForm dialog(parent);
    if (dialog.prepareFromLine(lines, warehouse)) dialog.showForChange(editMode, lines, due, paid);
}

void ChangePendingSaleLine(QWidget* parent, std::function<void()> orderChanged) {
    TkelbDMForm& dm = kelbDM();
    db::Dataset& orders = dm.ADODS_dshxsd;
    // Checked first because the warehouse is read from the current order row below.
    if (!orders.isOpen() || orders.isEmpty()) return;
    db::Dataset& lines = dm.ADOQ_djmxdjh;
    TspxsxgspForm dialog(parent);
    if (!dialog.prepareFromLine(lines, orders.text("仓库名称").trimmed())) return;
    dialog.Orders = &orders;
    dialog.OrderChanged = std::move(orderChanged);
    dialog.showForChange(OrderLine, lines);
}

} // namespace sales

} // namespace kelb
