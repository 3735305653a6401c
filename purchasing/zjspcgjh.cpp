#include "purchasing/zjspcgjh.h"

#include "app/shell/kelbdm.h"
#include "platform/ui/currencyedit.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/modal.h"
#include "platform/ui/prompt.h"
#include "purchasing/cgjhxgsp.h"
#include "purchasing/worklines.h"
#include "reference/categorytree.h"

#include <QApplication>
#include <QCheckBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QTabWidget>
#include <QVBoxLayout>

namespace kelb {

using namespace purchasing;

namespace {

const QString kAllGoods = QStringLiteral("select [商品编号],[商品名称],[简拼],[单位],[规格型号] as "
                                         "[规格],[最近进价] as [参考进价],[库存数量] as [库存数] "
                                         "from [商品信息] order by [商品编号]");
const QString kAllGoodsByCategory = QStringLiteral("select [商品编号],[商品名称],[简拼],[单位],[最近进价] as "
                                                   "[参考进价],[规格型号] as [规格],[库存数量] as [库存数],"
                                                   "[类别编号] from [商品信息] order by [商品编号]");

// A label that acts on a click.
class ClickLabel : public QLabel {
public:
    ClickLabel(const QString& text, QWidget* parent, std::function<void()> onClick)
        : QLabel(text, parent), m_onClick(std::move(onClick)) {
        setCursor(Qt::PointingHandCursor);
    }

protected:
    void mouseReleaseEvent(QMouseEvent* event) override {
        QLabel::mouseReleaseEvent(event);
        if (event->button() == Qt::LeftButton) ui::runGuarded(m_onClick);
    }

private:
    std::function<void()> m_onClick;
};

void layoutGoodsGrids(ui::DataGrid& list, ui::DataGrid& byCategory, bool warehouse) {
    if (warehouse)
        ui::SetupGridColumns(list, {2}, {{0, 60}, {1, 100}, {3, 40}, {4, 70}, {5, 50}, {6, 50}});
    else
        ui::SetupGridColumns(list, {2}, {{0, 60}, {1, 100}, {3, 35}, {4, 80}, {5, 50}, {6, 50}});
    ui::SetupGridColumns(byCategory, {2, 7}, {{0, 60}, {1, 90}, {3, 35}, {4, 50}, {5, 60}, {6, 45}});
}

} // namespace

TcgjhzjspForm::TcgjhzjspForm(QWidget* parent) : AddGoodsDialog(parent) {
    setWindowTitle("增加商品（采购进货）");
    stagedGrid->setObjectName("DBGrid4");
    DBGrid4 = stagedGrid;
    DBGrid3 = new ui::DataGrid(PageControl1);
    DBGrid3->setObjectName("DBGrid3");
    PageControl1->addTab(DBGrid3, "最近进货");
    CheckBox1 = new QCheckBox("只显示所选仓库商品信息", this);
    CheckBox1->setObjectName("CheckBox1");
    Label7 = new ClickLabel("刷新商品库", this, [this] { warehouseToggled(); });
    Label7->setObjectName("Label7");
    Label7->setStyleSheet("color: blue; text-decoration: underline;");
    Label5 = new ClickLabel("添加新商品", this, [this] { OpenNewGoodsForPurchase(this, 2); });
    Label5->setObjectName("Label5");
    Label5->setStyleSheet("color: red; text-decoration: underline;");

    m_hint->hide();
    auto* steps = new QVBoxLayout;
    auto* step1 = new QHBoxLayout;
    auto* s1 = new QLabel("步骤一：", this);
    s1->setStyleSheet("color: red; font-weight: bold;");
    step1->addWidget(s1);
    step1->addWidget(new QLabel("请输入商品编号或名称查询商品，查询到商品后添加到右边所选商品", this));
    step1->addStretch();
    auto* step2 = new QHBoxLayout;
    auto* s2 = new QLabel("步骤二：", this);
    s2->setStyleSheet("color: red; font-weight: bold;");
    step2->addWidget(s2);
    step2->addWidget(new QLabel("如果是新的商品项目，即商品名称不在列表中，请点", this));
    step2->addWidget(Label5);
    step2->addStretch();
    steps->addLayout(step1);
    steps->addLayout(step2);
    m_layout->insertLayout(0, steps);
    auto* options = new QHBoxLayout;
    options->addWidget(CheckBox1);
    options->addWidget(Label7);
    options->addStretch();
    m_leftLayout->insertLayout(2, options);

    connect(CheckBox1, &QCheckBox::clicked, this, ui::guarded([this] { warehouseToggled(); }));
    connect(DBGrid3, &QAbstractItemView::doubleClicked, this, ui::guarded([this] { pick(DBGrid3); }));
}

void TcgjhzjspForm::prepare(int callerMode, const QString& warehouse) {
    TkelbDMForm& dm = kelbDM();
    reference::LoadCategoryTree(*TreeView1);
    dm.ADODS_spqdjj.close();
    dm.ADODS_spqdjj.setSql(kAllGoods);
    dm.ADODS_spqdjj.open();
    dm.ADODS_splbjj.close();
    dm.ADODS_splbjj.setSql(kAllGoodsByCategory);
    dm.ADODS_splbjj.open();
    bindLists(&dm.ADODS_spqdjj, &dm.ADODS_splbjj);
    dm.ADODS_zjjh.close();
    dm.ADODS_zjjh.open();
    DBGrid3->setDataset(&dm.ADODS_zjjh);
    layoutGoodsGrids(*DBGrid1, *DBGrid2, false);
    ui::SetupGridColumns(*DBGrid3, {7}, {{0, 60}, {1, 100}, {2, 35}, {3, 40}, {4, 40}, {5, 70}, {6, 70}});
    prepareStaged();
    WarehouseName = warehouse;
    CheckBox1->setChecked(false);
    CallerMode = callerMode;
    setWindowTitle("增加商品（采购进货）");
}

void TcgjhzjspForm::warehouseToggled() {
    TkelbDMForm& dm = kelbDM();
    const bool warehouse = CheckBox1->isChecked();
    if (warehouse) {
        for (db::Dataset* list : {&dm.ADOQ_spqdjjck, &dm.ADOQ_splbjjck}) {
            list->close();
            list->setParam("shck", WarehouseName);
            list->open();
            list->setFilter(std::nullopt);
        }
        bindLists(&dm.ADOQ_spqdjjck, &dm.ADOQ_splbjjck);
    } else {
        bindLists(&dm.ADODS_spqdjj, &dm.ADODS_splbjj);
        dm.ADODS_spqdjj.setFilter(std::nullopt);
        dm.ADODS_splbjj.setFilter(std::nullopt);
    }
    if (!Edit1->text().trimmed().isEmpty()) applySearch();
    layoutGoodsGrids(*DBGrid1, *DBGrid2, warehouse);
}

ui::DataGrid* TcgjhzjspForm::activeGrid() const {
    switch (PageControl1->currentIndex()) {
    case 1:
        return DBGrid2;
    case 2:
        return DBGrid3;
    default:
        return DBGrid1;
    }
}

void TcgjhzjspForm::pick(ui::DataGrid* grid) {
    db::Dataset* list = grid->dataset();
    if (!list || !list->isOpen() || list->isEmpty()) return;
    const QString code = list->text("商品编号");
    const bool recent = grid == DBGrid3;
    const Decimal price = Decimal::fromVariant(list->value(recent ? "单价" : "参考进价"));
    TcgjhxgspForm dialog(this);
    QString stock;
    if (recent) {
        db::Dataset& goods = kelbDM().ADOQ_spbhxx;
        goods.close();
        goods.setParam("spbh", code);
        goods.open();
        if (goods.isEmpty()) return;
        stock = Decimal::fromVariant(goods.value("库存数量")).toString();
    } else {
        stock = Decimal::fromVariant(list->value("库存数")).toString();
    }
    if (!dialog.fillGoodsLabels(code, stock)) return;
    dialog.fillNewLine(price);
    dialog.openHistory(code);
    dialog.OldLineTotal = Decimal();
    dialog.EditMode = StagedLine;
    dialog.IsNewLine = true;
    ui::showModal(dialog);
}

void TcgjhzjspForm::editStaged() {
    db::Dataset& staged = kelbDM().ADODS_tmpxzdj;
    TcgjhxgspForm dialog(this);
    if (!dialog.prepareFromLine(staged)) return;
    dialog.OldLineTotal = Decimal();
    dialog.EditMode = StagedLine;
    dialog.IsNewLine = false;
    ui::showModal(dialog);
}

void TcgjhzjspForm::handOver() {
    TkelbDMForm& dm = kelbDM();
    if (CallerMode != 2) {
        handOverToWorkLines();
        return;
    }
    db::Dataset& orders = dm.ADODS_dshjhd;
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

void TcgjhzjspForm::releaseLists() {
    TkelbDMForm& dm = kelbDM();
    for (db::Dataset* list : {&dm.ADOQ_spqdjjck, &dm.ADOQ_splbjjck, &dm.ADODS_spqdjj, &dm.ADODS_splbjj}) {
        list->setFilter(std::nullopt);
        list->close();
    }
    dm.ADODS_zjjh.close();
    AddGoodsDialog::releaseLists();
}

namespace purchasing {

void OpenPurchaseAddGoods(QWidget* parent, int callerMode, const QString& warehouse, ui::CurrencyEdit* due,
                          ui::CurrencyEdit* paid, std::function<void()> orderChanged) {
    TcgjhzjspForm dialog(parent);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    try {
        dialog.prepare(callerMode, warehouse);
    } catch (...) {
        QApplication::restoreOverrideCursor();
        throw;
    }
    QApplication::restoreOverrideCursor();
    dialog.DueBox = due;
    dialog.PaidBox = paid;
    dialog.OrderChanged = std::move(orderChanged);
    ui::showModal(dialog);
}

} // namespace purchasing

} // namespace kelb
