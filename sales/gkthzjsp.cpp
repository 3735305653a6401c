#include "sales/gkthzjsp.h"

#include "app/shell/kelbdm.h"
#include "platform/ui/currencyedit.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/modal.h"
#include "purchasing/documentform.h"
#include "reference/categorytree.h"
#include "sales/gkthxgsp.h"

#include <QLabel>
#include <QLineEdit>

namespace kelb {

using namespace purchasing;

TgkthzjspForm::TgkthzjspForm(QWidget* parent) : AddGoodsDialog(parent) {
    setObjectName("gkthzjspForm");
    setWindowTitle("增加商品（销售退货）");
    stagedGrid->setObjectName("DBGrid3");
    DBGrid3 = stagedGrid;
}

void TgkthzjspForm::prepare(const QString& warehouse, ui::CurrencyEdit* due, ui::CurrencyEdit* paid) {
    TkelbDMForm& dm = kelbDM();
    reference::LoadCategoryTree(*TreeView1);
    for (db::Dataset* list : {&dm.ADOQ_spqdsjck, &dm.ADOQ_splbsjck}) {
        list->close();
        list->setFilter(std::nullopt);
        list->setParam("shck", warehouse);
        list->open();
    }
    bindLists(&dm.ADOQ_spqdsjck, &dm.ADOQ_splbsjck);
    ui::SetupGridColumns(*DBGrid1, {2}, {{0, 60}, {1, 100}, {3, 40}, {4, 70}, {5, 50}, {6, 50}});
    ui::SetupGridColumns(*DBGrid2, {2, 7}, {{0, 60}, {1, 90}, {3, 35}, {4, 50}, {5, 60}, {6, 45}});
    prepareStaged();
    WarehouseName = warehouse;
    DueBox = due;
    PaidBox = paid;
}

void TgkthzjspForm::pick(ui::DataGrid* grid) {
    db::Dataset* list = grid->dataset();
    if (!list || !list->isOpen() || list->isEmpty() || list->currentRow() < 0) return;
    const QString code = list->text("商品编号");
    TgkthxgspForm dialog(this);
    if (!dialog.fillGoodsLabels(code, Decimal::fromVariant(list->value("库存数")).toString())) return;
    dialog.CurrencyEdit1->setValue(Decimal::fromVariant(list->value("预设售价")));
    dialog.Edit1->setText("1");
    dialog.WarehouseName = WarehouseName;
    dialog.proposeBatch(code);
    dialog.openGrids(code);
    dialog.OldLineTotal = Decimal();
    dialog.EditMode = StagedLine;
    dialog.IsNewLine = true;
    ui::showModal(dialog);
}

void TgkthzjspForm::editStaged() {
    db::Dataset& staged = kelbDM().ADODS_tmpxzdj;
    TgkthxgspForm dialog(this);
    if (!dialog.prepareFromLine(staged, WarehouseName)) return;
    dialog.OldLineTotal = Decimal();
    dialog.EditMode = StagedLine;
    dialog.IsNewLine = false;
    ui::showModal(dialog);
}

void TgkthzjspForm::handOver() {
    handOverToWorkLines();
}

namespace sales {

void OpenCustomerReturnAddGoods(QWidget* parent, const QString& warehouse, ui::CurrencyEdit* due,
                                ui::CurrencyEdit* paid) {
    TgkthzjspForm dialog(parent);
    {
        BusyCursor busy;
        dialog.prepare(warehouse, due, paid);
    }
    ui::showModal(dialog);
}

} // namespace sales

} // namespace kelb
