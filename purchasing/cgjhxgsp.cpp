/*
 * Edits the price, quantity, batch and expiry of one purchase line, with the item's purchase
 * history in a grid beside it. The dialog is filled either from an existing line by
 * prepareFromLine or for a new item by HandNewGoodsToPurchaseLine, and then shown; save checks the
 * boxes and writes the line through the base class. The expiry is one text in the data but two
 * boxes on screen, so it is cut apart on loading and joined again on saving. The history list
 * belongs to the data module and holds the code opened last.
 */
#include "purchasing/cgjhxgsp.h"

#include "app/shell/kelbdm.h"
#include "documents/worklines.h"
#include "platform/core/clock.h"
#include "platform/ui/currencyedit.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/keys.h"
#include "platform/ui/modal.h"
#include "platform/ui/prompt.h"
#include "platform/ui/skin.h"
#include "reference/spxxszs.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>

namespace kelb {

using namespace documents;

TcgjhxgspForm::TcgjhxgspForm(QWidget* parent) : LineDialog(parent) {
    Edit3 = new QLineEdit(GroupBox1);
    Edit3->setObjectName("Edit3");
    Edit4 = new QLineEdit(GroupBox1);
    Edit4->setObjectName("Edit4");
    // Only digits can be typed into the year and month boxes; the dash between them is added by
    // save.
    for (QLineEdit* box : {Edit3, Edit4}) {
        ui::FilterNumericKey(box, ui::NumericKeys::Digits);
        box->setMaximumWidth(ui::designWidth(60));
    }
    auto* expiry = new QWidget(GroupBox1);
    auto* row = new QHBoxLayout(expiry);
    row->setContentsMargins(0, 0, 0, 0);
    row->addWidget(Edit3);
    row->addWidget(new QLabel("年", expiry));
    row->addWidget(Edit4);
    row->addWidget(new QLabel("月", expiry));
    row->addStretch();
    addExtraRow("有效期至：", expiry);
    PageControl1->addTab(DBGrid1, "进货该商品记录");

    connect(Edit3, &QLineEdit::editingFinished, this,
            [this] { Edit3->setText(normaliseYearText(Edit3->text())); });
    connect(Edit4, &QLineEdit::editingFinished, this,
            [this] { Edit4->setText(normaliseMonthText(Edit4->text())); });
    connect(DBGrid1, &ui::DataGrid::rowChosen, this, ui::guarded([this] { takeHistoryRow(); }));
}

db::Dataset* TcgjhxgspForm::gridDataset() const {
    return &kelbDM().ADOQ_jhspjl;
}

void TcgjhxgspForm::openHistory(const QString& code) {
    db::Dataset& history = kelbDM().ADOQ_jhspjl;
    // The query is closed first so that reopening it runs with the new code.
    history.close();
    history.setParam("spbh", code);
    history.open();
    DBGrid1->setDataset(&history);
    // The widths are given by column position, so they depend on the column order of the history
    // query.
    ui::SetupGridColumns(*DBGrid1, {}, {{0, 80}, {1, 80}, {2, 45}, {3, 45}, {4, 50}, {5, 60}, {6, 60}});
}

void TcgjhxgspForm::fillNewLine(const Decimal& price) {
    CurrencyEdit1->setValue(price);
    Edit1->setText("1");
    // The defaults are looked up by the code in Label11, so the caller must set that label before
    // calling fillNewLine.
    const PurchaseLineDefaults d = purchaseLineDefaults(kelbDM().mainADOC, Label11->text(), clock::today());
    Edit2->setText(d.batch);
    Edit3->setText(d.year);
    Edit4->setText(d.month);
}

// Reads the goods item afresh, because the line itself does not supply the stock shown. A false
// result means the dialog is not ready, and the callers then do not show it.
bool TcgjhxgspForm::prepareFromLine(const db::Dataset& lines) {
    if (!lines.isOpen() || lines.isEmpty()) return false;
    const QString code = lines.text("商品编号");
    db::Dataset& goods = kelbDM().ADOQ_spbhxx;
    goods.close();
    goods.setParam("spbh", code);
    goods.open();
    if (goods.isEmpty()) return false;
    if (!fillGoodsLabels(code, Decimal::fromVariant(goods.value("库存数量")).toString())) return false;
    fillFromLine(lines);
    const QString expiry = lines.text("有效期至");
    // Characters 0 to 3 are the year and 5 to 6 the month, skipping the dash: "2025-06" gives
    // "2025" and "06". An empty text leaves both boxes empty.
    Edit3->setText(expiry.mid(0, 4));
    Edit4->setText(expiry.mid(5, 2));
    openHistory(code);
    return true;
}

// Takes over only the batch and expiry of the chosen purchase; price and quantity stay as typed.
void TcgjhxgspForm::takeHistoryRow() {
    db::Dataset& history = kelbDM().ADOQ_jhspjl;
    if (!history.isOpen() || history.isEmpty()) return;
    const QString expiry = history.text("有效期至");
    Edit2->setText(history.text("批号"));
    Edit3->setText(expiry.mid(0, 4));
    Edit4->setText(expiry.mid(5, 2));
}

void TcgjhxgspForm::save() {
    if (Edit2->text().trimmed().isEmpty()) refuseAt(Edit2, "产品批号不能为空！", int(ui::Icon::Error));
    const Decimal quantity = typedQuantity();
    // The boxes are normalised when left; a button pressed straight from a box still gets the written form.
    Edit3->setText(normaliseYearText(Edit3->text()));
    Edit4->setText(normaliseMonthText(Edit4->text()));
    // Joins the parts in the layout that prepareFromLine cuts: "2025" and "06" become "2025-06".
    writeLine(typedLine(quantity, Edit3->text().trimmed() + "-" + Edit4->text().trimmed()));
}

namespace purchasing {

void ChangePurchaseWorkLine(QWidget* parent, ui::CurrencyEdit* due, ui::CurrencyEdit* paid) {
    db::Dataset& lines = kelbDM().ADODS_tmpdj;
    TcgjhxgspForm dialog(parent);
    if (dialog.prepareFromLine(lines)) dialog.showForChange(WorkLine, lines, due, paid);
}

// No amount boxes are passed, since the line belongs to a stored order; the callback is set before
// showing so that the caller can refresh after a change.
void ChangePendingOrderLineDialog(QWidget* parent, std::function<void()> orderChanged) {
    db::Dataset& lines = kelbDM().ADOQ_djmxdjh;
    TcgjhxgspForm dialog(parent);
    if (!dialog.prepareFromLine(lines)) return;
    dialog.OrderChanged = std::move(orderChanged);
    dialog.showForChange(OrderLine, lines);
}

// Fills the labels from the handed-over record instead of looking the item up, and shows a stock
// of "0" for the new item. The code label comes first because fillNewLine reads it.
void HandNewGoodsToPurchaseLine(QWidget* parent, const reference::NewGoodsLine& goods, int editMode,
                                ui::CurrencyEdit* due, ui::CurrencyEdit* paid) {
    TcgjhxgspForm dialog(parent);
    dialog.Label11->setText(goods.code);
    dialog.Label12->setText(goods.name);
    dialog.Label13->setText(goods.spec);
    dialog.Label14->setText(goods.unit);
    dialog.Label15->setText(goods.maker);
    dialog.Label16->setText(goods.approvalNo);
    dialog.Label17->setText("0");
    dialog.Label18->setText(goods.note);
    dialog.fillNewLine(goods.purchasePrice);
    dialog.openHistory(goods.code);
    dialog.PageControl1->setVisible(true);
    dialog.showForNew(editMode, due, paid);
}

void OpenNewGoodsForPurchase(QWidget* parent, int callerMode, ui::CurrencyEdit* due, ui::CurrencyEdit* paid) {
    TspxxszsForm goods(parent);
    goods.prepareNewFor(callerMode);
    // The goods dialog is captured by reference, which holds because it lives until its own modal
    // run ends. The amount boxes are plain pointers owned by the caller and may be null.
    goods.HandOver = [&goods, due, paid](const reference::NewGoodsLine& line, int editMode) {
        HandNewGoodsToPurchaseLine(&goods, line, editMode, due, paid);
    };
    ui::showModal(goods);
}

} // namespace purchasing

} // namespace kelb
