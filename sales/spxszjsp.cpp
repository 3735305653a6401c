#include "sales/spxszjsp.h"

#include "app/shell/kelbdm.h"
#include "platform/ui/currencyedit.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/modal.h"
#include "platform/ui/prompt.h"
#include "purchasing/documentform.h"
#include "purchasing/worklines.h"
#include "reference/categorytree.h"
#include "sales/spxsxgsp.h"

#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QTabWidget>
#include <QVBoxLayout>

namespace kelb {

using namespace purchasing;

namespace {

const QString kAllGoods = QStringLiteral(
    "select [商品编号],[商品名称],[简拼],[单位],[规格型号] as [规格],[预设售价],[库存数量] as [库存数] "
    "from [商品信息] order by [商品编号]");
const QString kAllGoodsByCategory =
    QStringLiteral("select [商品编号],[商品名称],[简拼],[单位],[预设售价],[规格型号] as [规格],[库存数量] as "
                   "[库存数],[类别编号] "
                   "from [商品信息] order by [商品编号]");

void layoutGoodsGrids(ui::DataGrid& list, ui::DataGrid& byCategory, bool warehouse) {
    if (warehouse)
        ui::SetupGridColumns(list, {2}, {{0, 60}, {1, 100}, {3, 40}, {4, 70}, {5, 50}, {6, 50}});
    else
        ui::SetupGridColumns(list, {2}, {{0, 60}, {1, 100}, {3, 35}, {4, 80}, {5, 50}, {6, 50}});
    ui::SetupGridColumns(byCategory, {2, 7}, {{0, 60}, {1, 90}, {3, 35}, {4, 50}, {5, 60}, {6, 45}});
}

} // namespace

TspxszjspForm::TspxszjspForm(QWidget* parent) : AddGoodsDialog(parent) {
    setWindowTitle("增加商品（商品销售）");
    stagedGrid->setObjectName("DBGrid4");
    DBGrid4 = stagedGrid;
    DBGrid3 = new ui::DataGrid(PageControl1);
    DBGrid3->setObjectName("DBGrid3");
    PageControl1->addTab(DBGrid3, "最近进货");
    CheckBox1 = new QCheckBox("只显示所选仓库商品信息", this);
    CheckBox1->setObjectName("CheckBox1");
    auto* options = new QHBoxLayout;
    options->addWidget(CheckBox1);
    options->addStretch();
    m_leftLayout->insertLayout(2, options);
    m_hint->hide();

    connect(CheckBox1, &QCheckBox::clicked, this, ui::guarded([this] { warehouseToggled(); }));
    connect(DBGrid3, &QAbstractItemView::doubleClicked, this, ui::guarded([this] { pick(DBGrid3); }));
}

void TspxszjspForm::prepare(int callerMode, const QString& warehouse) {
    TkelbDMForm& dm = kelbDM();
    reference::LoadCategoryTree(*TreeView1);
    dm.ADODS_spqdsj.close();
    dm.ADODS_spqdsj.setFilter(std::nullopt);
    dm.ADODS_spqdsj.setSql(kAllGoods);
    dm.ADODS_spqdsj.open();
    dm.ADODS_splbsj.close();
    dm.ADODS_splbsj.setFilter(std::nullopt);
    dm.ADODS_splbsj.setSql(kAllGoodsByCategory);
    dm.ADODS_splbsj.open();
    bindLists(&dm.ADODS_spqdsj, &dm.ADODS_splbsj);
    dm.ADODS_zjjh.close();
    dm.ADODS_zjjh.open();
    DBGrid3->setDataset(&dm.ADODS_zjjh);
    layoutGoodsGrids(*DBGrid1, *DBGrid2, false);
    ui::SetupGridColumns(*DBGrid3, {7}, {{0, 60}, {1, 100}, {2, 35}, {3, 40}, {4, 40}, {5, 70}, {6, 70}});
    prepareStaged();
    CheckBox1->setChecked(false);
    WarehouseName = warehouse;
    CallerMode = callerMode;
}

void TspxszjspForm::warehouseToggled() {
    TkelbDMForm& dm = kelbDM();
    const bool warehouse = CheckBox1->isChecked();
    if (warehouse) {
        for (db::Dataset* list : {&dm.ADOQ_spqdsjck, &dm.ADOQ_splbsjck}) {
            list->close();
            list->setFilter(std::nullopt);
            list->setParam("shck", WarehouseName);
            list->open();
        }
        bindLists(&dm.ADOQ_spqdsjck, &dm.ADOQ_splbsjck);
    } else {
        bindLists(&dm.ADODS_spqdsj, &dm.ADODS_splbsj);
    }
    applySearch();
    layoutGoodsGrids(*DBGrid1, *DBGrid2, warehouse);
}

ui::DataGrid* TspxszjspForm::activeGrid() const {
    switch (PageControl1->currentIndex()) {
    case 1:
        return DBGrid2;
    case 2:
        return DBGrid3;
    default:
        return DBGrid1;
    }
}

const db::Dataset* TspxszjspForm::documentLines() const {
    TkelbDMForm& dm = kelbDM();
    return CallerMode == 2 ? &dm.ADOQ_djmxdjh : &dm.ADODS_tmpdj;
}

void TspxszjspForm::pick(ui::DataGrid* grid) {
    db::Dataset* list = grid->dataset();
    if (!list || !list->isOpen() || list->isEmpty() || list->currentRow() < 0) return;
    const QString code = list->text("商品编号");
    const bool recent = grid == DBGrid3;
    // The purchased goods offer their latest purchase price as the sale price.
    const Decimal price = Decimal::fromVariant(list->value(recent ? "单价" : "预设售价"));
    TspxsxgspForm dialog(this);
    if (!dialog.fillGoodsLabels(code, {})) return;
    const QVariant stock = recent ? kelbDM().ADOQ_spbhxx.value("库存数量") : list->value("库存数");
    dialog.Label17->setText(Decimal::fromVariant(stock).toString());
    dialog.CurrencyEdit1->setValue(price);
    dialog.Edit1->setText("1");
    dialog.WarehouseName = WarehouseName;
    dialog.proposeBatch(code);
    dialog.openGrids(code);
    dialog.OldLineTotal = Decimal();
    dialog.EditMode = StagedLine;
    dialog.IsNewLine = true;
    dialog.DocumentLines = documentLines();
    ui::showModal(dialog);
}

void TspxszjspForm::editStaged() {
    TspxsxgspForm dialog(this);
    if (!dialog.prepareFromLine(kelbDM().ADODS_tmpxzdj, WarehouseName)) return;
    dialog.OldLineTotal = Decimal();
    dialog.EditMode = StagedLine;
    dialog.IsNewLine = false;
    dialog.DocumentLines = documentLines();
    ui::showModal(dialog);
}

void TspxszjspForm::handOver() {
    if (CallerMode != 2) {
        handOverToWorkLines();
        return;
    }
    TkelbDMForm& dm = kelbDM();
    db::Dataset& orders = dm.ADODS_dshxsd;
    if (!orders.isOpen() || orders.isEmpty()) return;
    const QVariant number = orders.value("单据号");
    AddPendingOrderLines(dm.mainADOC, number.toString(), ReadWorkLines(dm.ADODS_tmpxzdj));
    orders.requery();
    orders.locate("单据号", number);
    db::Dataset& lines = dm.ADOQ_djmxdjh;
    lines.close();
    lines.setParam("djh", number);
    lines.open();
    if (OrderChanged) OrderChanged();
}

void TspxszjspForm::releaseLists() {
    TkelbDMForm& dm = kelbDM();
    for (db::Dataset* list : {&dm.ADOQ_spqdsjck, &dm.ADOQ_splbsjck, &dm.ADODS_spqdsj, &dm.ADODS_splbsj}) {
        list->setFilter(std::nullopt);
        list->close();
    }
    dm.ADODS_zjjh.close();
    AddGoodsDialog::releaseLists();
}

namespace sales {

void OpenSaleAddGoods(QWidget* parent, int callerMode, const QString& warehouse, ui::CurrencyEdit* due,
                      ui::CurrencyEdit* paid, std::function<void()> orderChanged) {
    TspxszjspForm dialog(parent);
    {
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
