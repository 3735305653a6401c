/*
 * Adds goods to a sale by way of a staged list. The base dialog gets its goods lists from
 * saleLists(); picking goods or editing a staged line opens the sale line dialog in StagedLine
 * mode. That dialog is also given the lines of the target document, so that its stock check counts
 * both lists.
 */
#include "sales/spxszjsp.h"

#include "app/shell/kelbdm.h"
#include "documents/documentform.h"
#include "platform/ui/currencyedit.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/modal.h"
#include "sales/spxsxgsp.h"

#include <QLabel>
#include <QLineEdit>

namespace kelb {

using namespace documents;

namespace {

GoodsListSet saleLists() {
    GoodsListSet l;
    l.all = &TkelbDMForm::ADODS_spqdsj;
    l.allByCategory = &TkelbDMForm::ADODS_splbsj;
    l.warehouse = &TkelbDMForm::ADOQ_spqdsjck;
    l.warehouseByCategory = &TkelbDMForm::ADOQ_splbsjck;
    l.allSql = QStringLiteral("select [商品编号],[商品名称],[简拼],[单位],[规格型号] as [规格],[预设售价],"
                              "[库存数量] as [库存数] from [商品信息] order by [商品编号]");
    l.allByCategorySql =
        QStringLiteral("select [商品编号],[商品名称],[简拼],[单位],[预设售价],[规格型号] as [规格],"
                       "[库存数量] as [库存数],[类别编号] from [商品信息] order by [商品编号]");
    // Must name a column that the goods queries return; both statements above select it.
    l.priceColumn = QStringLiteral("预设售价");
    return l;
}

} // namespace

TspxszjspForm::TspxszjspForm(QWidget* parent) : OrderAddGoodsDialog(saleLists(), parent) {
    setWindowTitle("增加商品（商品销售）");
    stagedGrid->setObjectName("DBGrid4");
    // A second name for the base dialog's staged grid, not a grid of its own.
    DBGrid4 = stagedGrid;
    Orders = &kelbDM().ADODS_dshxsd;
    m_hint->hide();
}

const db::Dataset* TspxszjspForm::documentLines() const {
    TkelbDMForm& dm = kelbDM();
    // Only mode 2 adds to the stored lines of a pending order; the other modes use the work table.
    return CallerMode == 2 ? &dm.ADOQ_djmxdjh : &dm.ADODS_tmpdj;
}

void TspxszjspForm::pick(ui::DataGrid* grid) {
    const auto goods = pickedGoods(grid);
    if (!goods) return;
    TspxsxgspForm dialog(this);
    if (!dialog.prepareNewLine(goods->code, goods->stock, goods->price, WarehouseName)) return;
    // Set before the dialog is shown, since its save() reads the pointer while the dialog is open.
    dialog.DocumentLines = documentLines();
    dialog.showForNew(StagedLine);
}

void TspxszjspForm::editStaged() {
    db::Dataset& staged = kelbDM().ADODS_tmpxzdj;
    TspxsxgspForm dialog(this);
    if (!dialog.prepareFromLine(staged, WarehouseName)) return;
    dialog.DocumentLines = documentLines();
    dialog.showForChange(StagedLine, staged);
}

namespace sales {

void OpenSaleAddGoods(QWidget* parent, int callerMode, const QString& warehouse, ui::CurrencyEdit* due,
                      ui::CurrencyEdit* paid, std::function<void()> orderChanged) {
    TspxszjspForm dialog(parent);
    {
        // The inner block ends before showModal(), so the busy cursor is gone by the time the
        // operator works in the dialog.
        BusyCursor busy;
        dialog.prepare(callerMode, warehouse);
    }
    dialog.DueBox = due;
    dialog.PaidBox = paid;
    dialog.OrderChanged = std::move(orderChanged);
    ui::showModal(dialog);
}

} // namespace sales

} // namespace kelb
