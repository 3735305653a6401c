/*
 * Lets the operator choose goods for a purchase and stage them before they reach the order. The
 * constructor hands the base dialog its goods lists and adds two click labels and the step hints.
 * A pick or a change of a staged line opens a short-lived line dialog, which works on the staged
 * list. OpenPurchaseAddGoods drives it all: prepare first, then the amount boxes and the callback,
 * then the modal run.
 */
#include "purchasing/zjspcgjh.h"

#include "app/shell/kelbdm.h"
#include "documents/worklines.h"
#include "platform/ui/currencyedit.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/modal.h"
#include "platform/ui/prompt.h"
#include "purchasing/cgjhxgsp.h"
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

using namespace documents;
using namespace purchasing;

namespace {

// Names the datasets as members of the data module and gives the SQL for the two lists over all
// goods. Both queries rename 最近进价 to 参考进价, and priceColumn must match that alias. The by-category
// query also selects 类别编号, the column categoryFilter compares, so it must stay in the select list.
GoodsListSet purchaseLists() {
    GoodsListSet l;
    l.all = &TkelbDMForm::ADODS_spqdjj;
    l.allByCategory = &TkelbDMForm::ADODS_splbjj;
    l.warehouse = &TkelbDMForm::ADOQ_spqdjjck;
    l.warehouseByCategory = &TkelbDMForm::ADOQ_splbjjck;
    l.allSql = QStringLiteral(
        "select [商品编号],[商品名称],[简拼],[单位],[规格型号] as [规格],[最近进价] as [参考进价],"
        "[库存数量] as [库存数] from [商品信息] order by [商品编号]");
    l.allByCategorySql =
        QStringLiteral("select [商品编号],[商品名称],[简拼],[单位],[最近进价] as [参考进价],"
                       "[规格型号] as [规格],[库存数量] as [库存数],[类别编号] from [商品信息] "
                       "order by [商品编号]");
    l.priceColumn = QStringLiteral("参考进价");
    return l;
}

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
        // Only the left button acts, and only after QLabel has handled the release.
        if (event->button() == Qt::LeftButton) ui::runGuarded(m_onClick);
    }

private:
    std::function<void()> m_onClick;
};

} // namespace

TcgjhzjspForm::TcgjhzjspForm(QWidget* parent) : OrderAddGoodsDialog(purchaseLists(), parent) {
    setWindowTitle("增加商品（采购进货）");
    stagedGrid->setObjectName("DBGrid4");
    DBGrid4 = stagedGrid;
    // Refreshing reuses warehouseToggled() rather than a loading path of its own.
    Label7 = new ClickLabel("刷新商品库", this, [this] { warehouseToggled(); });
    Label7->setObjectName("Label7");
    Label7->setStyleSheet("color: blue; text-decoration: underline;");
    Label5 = new ClickLabel("添加新商品", this, [this] { OpenNewGoodsForPurchase(this, 2); });
    Label5->setObjectName("Label5");
    Label5->setStyleSheet("color: red; text-decoration: underline;");

    // The base dialog's hint gives way to the two step lines, which go in at the top of its
    // layout.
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
    m_options->insertWidget(1, Label7);
}

void TcgjhzjspForm::prepare(int callerMode, const QString& warehouse) {
    OrderAddGoodsDialog::prepare(callerMode, warehouse);
    // Set again after the base prepare, so this caption stands whatever the base call did to the
    // title.
    setWindowTitle("增加商品（采购进货）");
}

// Turns the goods chosen in the grid into a new staged line. Without a pick, or when the labels
// cannot be filled, it ends before a dialog is shown. Goods, price and history are filled in
// first, so the operator sees them at once.
void TcgjhzjspForm::pick(ui::DataGrid* grid) {
    const auto goods = pickedGoods(grid);
    if (!goods) return;
    TcgjhxgspForm dialog(this);
    if (!dialog.fillGoodsLabels(goods->code, goods->stock)) return;
    dialog.fillNewLine(goods->price);
    dialog.openHistory(goods->code);
    dialog.showForNew(StagedLine);
}

void TcgjhzjspForm::editStaged() {
    db::Dataset& staged = kelbDM().ADODS_tmpxzdj;
    TcgjhxgspForm dialog(this);
    // A line that cannot be loaded into the dialog is not offered for change.
    if (dialog.prepareFromLine(staged)) dialog.showForChange(StagedLine, staged);
}

namespace purchasing {

void OpenPurchaseAddGoods(QWidget* parent, int callerMode, const QString& warehouse, ui::CurrencyEdit* due,
                          ui::CurrencyEdit* paid, std::function<void()> orderChanged) {
    TcgjhzjspForm dialog(parent);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    // Override cursors stack in Qt, so the one set above needs exactly one restore on either path;
    // without this catch a failed prepare would leave the hourglass on.
    try {
        dialog.prepare(callerMode, warehouse);
    } catch (...) {
        QApplication::restoreOverrideCursor();
        throw;
    }
    QApplication::restoreOverrideCursor();
    // The boxes and the callback must be in place before the modal run, during which the order may
    // change. The dialog is a local object and ends with this function.
    dialog.DueBox = due;
    dialog.PaidBox = paid;
    dialog.OrderChanged = std::move(orderChanged);
    ui::showModal(dialog);
}

} // namespace purchasing

} // namespace kelb
