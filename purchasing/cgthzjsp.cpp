#include "purchasing/cgthzjsp.h"

#include "app/shell/kelbdm.h"
#include "platform/ui/currencyedit.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/modal.h"
#include "purchasing/cgthxgsp.h"
#include "purchasing/worklines.h"
#include "reference/categorytree.h"

#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>

namespace kelb {

using namespace purchasing;

TcgthzjspForm::TcgthzjspForm(QWidget* parent) : AddGoodsDialog(parent) {
    setWindowTitle("增加商品（采购退货）");
    stagedGrid->setObjectName("DBGrid3");
    DBGrid3 = stagedGrid;
}

void TcgthzjspForm::prepare(const QString& warehouse, ui::CurrencyEdit* due, ui::CurrencyEdit* paid) {
    TkelbDMForm& dm = kelbDM();
    reference::LoadCategoryTree(*TreeView1);
    for (db::Dataset* list : {&dm.ADOQ_spqdjjck, &dm.ADOQ_splbjjck}) {
        list->close();
        list->setFilter(std::nullopt);
        list->setParam("shck", warehouse);
        list->open();
    }
    bindLists(&dm.ADOQ_spqdjjck, &dm.ADOQ_splbjjck);
    ui::SetupGridColumns(*DBGrid1, {2}, {{0, 60}, {1, 100}, {3, 40}, {4, 70}, {5, 50}, {6, 50}});
    ui::SetupGridColumns(*DBGrid2, {2, 7}, {{0, 60}, {1, 90}, {3, 35}, {4, 50}, {5, 60}, {6, 45}});
    prepareStaged();
    WarehouseName = warehouse;
    DueBox = due;
    PaidBox = paid;
    setWindowTitle("增加商品（采购退货）");
}

void TcgthzjspForm::pick(ui::DataGrid* grid) {
    db::Dataset* list = grid->dataset();
    if (!list || !list->isOpen() || list->isEmpty()) return;
    const QString code = list->text("商品编号");
    TcgthxgspForm dialog(this);
    if (!dialog.fillGoodsLabels(code, Decimal::fromVariant(list->value("库存数")).toString())) return;
    dialog.CurrencyEdit1->setValue(Decimal::fromVariant(list->value("参考进价")));
    dialog.Edit1->setText("1");
    dialog.WarehouseName = WarehouseName;
    dialog.proposeBatch(code);
    dialog.openBatchGrid(code);
    dialog.OldLineTotal = Decimal();
    dialog.EditMode = StagedLine;
    dialog.IsNewLine = true;
    ui::showModal(dialog);
}

void TcgthzjspForm::editStaged() {
    db::Dataset& staged = kelbDM().ADODS_tmpxzdj;
    if (!staged.isOpen() || staged.isEmpty()) return;
    const QString code = staged.text("商品编号");
    TcgthxgspForm dialog(this);
    db::Dataset& goods = kelbDM().ADOQ_spbhxx;
    goods.close();
    goods.setParam("spbh", code);
    goods.open();
    if (goods.isEmpty()) return;
    if (!dialog.fillGoodsLabels(code, Decimal::fromVariant(goods.value("库存数量")).toString())) return;
    dialog.fillFromLine(staged);
    dialog.WarehouseName = WarehouseName;
    const purchasing::BatchStock batch =
        LookupBatchStock(kelbDM().mainADOC, code, WarehouseName, dialog.Edit2->text());
    dialog.showBatch(batch.stock, batch.expiry, !batch.stock.isZero() || !batch.expiry.isEmpty());
    dialog.ExpiryText = staged.text("有效期至");
    dialog.openBatchGrid(code);
    dialog.OldLineTotal = Decimal();
    dialog.EditMode = StagedLine;
    dialog.IsNewLine = false;
    ui::showModal(dialog);
}

void TcgthzjspForm::handOver() {
    handOverToWorkLines();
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
