/*
 * Runs the goods catalogue window over the shared dataset ADODS_spxx. The category tree, the
 * search box and the check box act on that dataset's filter, while the buttons work on its current
 * row or on the selected tree node. Adding and editing go through two child dialogs, which are
 * filled here before they are shown. prepare() must run before the window is shown, and done()
 * takes the filter off and closes the dataset for the next user.
 */
#include "reference/spxxsz.h"

#include "app/shell/kelbdm.h"
#include "app/shell/srf.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/keyroad.h"
#include "platform/ui/modal.h"
#include "platform/ui/prompt.h"
#include "platform/ui/skin.h"
#include "reference/categorytree.h"
#include "reference/editlb.h"
#include "reference/goods.h"
#include "reference/spxxszs.h"

#include <QCheckBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QItemSelectionModel>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>
#include <QVBoxLayout>

namespace kelb {

namespace {
// Auto-default is switched off because Enter in the category search would otherwise also press a
// button of the dialog.
QPushButton* button(QWidget* parent, const char* name, const char* caption) {
    auto* b = new QPushButton(caption, parent);
    b->setObjectName(name);
    b->setAutoDefault(false);
    return b;
}
} // namespace

TspxxszForm::TspxxszForm(QWidget* parent) : QDialog(parent) {
    setWindowTitle("商品信息");
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    GroupBox1 = new QGroupBox("类别信息", this);
    GroupBox1->setObjectName("GroupBox1");
    TreeView1 = new reference::CategoryTree(GroupBox1);
    TreeView1->setObjectName("TreeView1");
    Edit1 = new QLineEdit(GroupBox1);
    applyStartupInputMethod({Edit1});
    Edit1->setObjectName("Edit1");
    BitBtn1 = button(GroupBox1, "BitBtn1", "增加类别");
    BitBtn2 = button(GroupBox1, "BitBtn2", "修改类别");
    BitBtn3 = button(GroupBox1, "BitBtn3", "删除类别");
    auto* categoryButtons = new QHBoxLayout;
    for (QPushButton* b : {BitBtn1, BitBtn2, BitBtn3})
        categoryButtons->addWidget(b);
    auto* categorySearch = new QHBoxLayout;
    categorySearch->addWidget(new QLabel("类别查找：", GroupBox1));
    categorySearch->addWidget(Edit1, 1);
    auto* left = new QVBoxLayout(GroupBox1);
    left->addLayout(categoryButtons);
    left->addLayout(categorySearch);
    left->addWidget(TreeView1, 1);

    GroupBox2 = new QGroupBox("商品列表", this);
    GroupBox2->setObjectName("GroupBox2");
    DBGrid1 = new ui::DataGrid(GroupBox2);
    DBGrid1->setObjectName("DBGrid1");
    Edit2 = new QLineEdit(GroupBox2);
    Edit2->setObjectName("Edit2");
    CheckBox1 = new QCheckBox("显示禁用商品", GroupBox2);
    CheckBox1->setObjectName("CheckBox1");
    SpeedButton1 = button(GroupBox2, "SpeedButton1", "增加");
    SpeedButton2 = button(GroupBox2, "SpeedButton2", "修改");
    SpeedButton3 = button(GroupBox2, "SpeedButton3", "删除");
    SpeedButton6 = button(GroupBox2, "SpeedButton6", "禁用");
    SpeedButton7 = button(GroupBox2, "SpeedButton7", "打印");
    SpeedButton5 = button(GroupBox2, "SpeedButton5", "退出");
    auto* tools = new QHBoxLayout;
    for (QPushButton* b :
         {SpeedButton1, SpeedButton2, SpeedButton3, SpeedButton6, SpeedButton7, SpeedButton5})
        tools->addWidget(b);
    tools->addSpacing(12);
    tools->addWidget(new QLabel("商品查找：", GroupBox2));
    tools->addWidget(Edit2, 1);
    tools->addWidget(CheckBox1);
    auto* right = new QVBoxLayout(GroupBox2);
    right->addLayout(tools);
    right->addWidget(DBGrid1, 1);

    auto* splitter = new QSplitter(this);
    splitter->addWidget(GroupBox1);
    splitter->addWidget(GroupBox2);
    // The goods list takes the extra width when the window grows; the starting sizes 240 and 760
    // add up to the designed 1000.
    splitter->setStretchFactor(1, 1);
    splitter->setSizes({240, 760});
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(splitter);
    resize(ui::designSize(1000, 600));

    // The category dialog works on this tree, so the tree has to exist by now.
    categoryForm = new TeditlbForm(TreeView1, this);
    goodsForm = new TspxxszsForm(this);

    // Looks the dataset up when a signal arrives, so the handlers share one way to reach the list.
    const auto goods = [] { return &kelbDM().ADODS_spxx; };
    connect(TreeView1, &reference::CategoryTree::pressedAt, this, [this, goods](const QPoint& pos) {
        ui::runGuarded([&] { reference::FilterGoodsByCategory(*TreeView1, pos, *goods()); });
    });
    // Follows the selection itself and not mouse presses, so moving through the tree by keyboard
    // updates the index too.
    connect(TreeView1, &QTreeWidget::itemSelectionChanged, this,
            [this] { ClickedNodeIndex = TreeView1->absoluteIndex(TreeView1->selectedNode()); });
    connect(Edit1, &QLineEdit::returnPressed, this,
            ui::guarded([this, goods] { reference::SelectCategoryByText(*Edit1, *TreeView1, *goods()); }));
    connect(Edit2, &QLineEdit::textChanged, this,
            ui::guarded([this, goods] { reference::FilterGoodsByText(*Edit2, *goods()); }));
    // clicked, unlike toggled, is not emitted by setChecked(), so prepare() can untick the box
    // without running this. Ticking passes no filter and so shows disabled goods as well;
    // unticking puts the enabled filter back.
    connect(CheckBox1, &QCheckBox::clicked, this, ui::guarded([this, goods] {
                goods()->setFilter(CheckBox1->isChecked()
                                       ? std::nullopt
                                       : std::optional<db::Filter>(reference::enabledGoods()));
            }));
    connect(BitBtn1, &QPushButton::clicked, this, ui::guarded([this] { addCategory(); }));
    connect(BitBtn2, &QPushButton::clicked, this, ui::guarded([this] { renameCategory(); }));
    connect(BitBtn3, &QPushButton::clicked, this, ui::guarded([this] { deleteCategory(); }));
    connect(SpeedButton1, &QPushButton::clicked, this, ui::guarded([this] { addGoods(); }));
    connect(SpeedButton2, &QPushButton::clicked, this, ui::guarded([this] { editGoods(); }));
    connect(DBGrid1, &QAbstractItemView::doubleClicked, this, ui::guarded([this] { editGoods(); }));
    connect(SpeedButton3, &QPushButton::clicked, this, ui::guarded([this] { deleteGoods(); }));
    connect(SpeedButton6, &QPushButton::clicked, this, ui::guarded([this] { toggleDisabled(); }));
    connect(SpeedButton7, &QPushButton::clicked, this, ui::guarded([this] { print(); }));
    connect(SpeedButton5, &QPushButton::clicked, this, &QDialog::reject);
    ui::EscapePresses(this, SpeedButton5);
}

// The filter is set before the list opens, so disabled goods do not appear at first. The grid is
// laid out last, as its columns are addressed by their position in the open list.
void TspxxszForm::prepare() {
    reference::LoadCategoryTree(*TreeView1);
    ClickedNodeIndex = -1;
    Edit1->clear();
    Edit2->clear();
    CheckBox1->setChecked(false);
    db::Dataset& list = kelbDM().ADODS_spxx;
    DBGrid1->setDataset(&list);
    list.setFilter(reference::enabledGoods());
    list.open();
    layoutGoodsGrid();
}

void TspxxszForm::layoutGoodsGrid() {
    reference::LayoutGoodsGrid(*DBGrid1);
}

namespace reference {

// Keeps rows whose 禁用 is 否; a row with another value there is hidden.
db::Filter enabledGoods() {
    return db::Filter::equals("禁用", QStringLiteral("否"));
}

// The numbers are column positions, so a column added to the list's query in front of another
// shifts the widths and the hidden set. Positions 1 to 17 have widths adding up to 1360, more than
// the window's designed 1000, so the grid scrolls sideways.
void LayoutGoodsGrid(ui::DataGrid& grid) {
    // 编号 and the last two columns (销售总额, 进货日期) are hidden.
    ui::SetupGridColumns(grid, {0, 18, 19},
                         {{1, 80},
                          {2, 120},
                          {3, 70},
                          {4, 50},
                          {5, 50},
                          {6, 70},
                          {7, 70},
                          {8, 70},
                          {9, 80},
                          {10, 80},
                          {11, 70},
                          {12, 70},
                          {13, 70},
                          {14, 70},
                          {15, 70},
                          {16, 120},
                          {17, 150}});
}

} // namespace reference

// ADODS_spxx belongs to the data module and outlives this window. A filter left on it would still
// hide rows the next time the list is opened.
void TspxxszForm::done(int result) {
    db::Dataset& list = kelbDM().ADODS_spxx;
    list.setFilter(std::nullopt);
    list.close();
    QDialog::done(result);
}

// Guards the actions that need a current row; they return silently when there is none.
bool TspxxszForm::listHasRows() const {
    const db::Dataset& list = kelbDM().ADODS_spxx;
    return list.isOpen() && !list.isEmpty();
}

// The selected node becomes the parent of the new category. The root is accepted here, unlike in
// renaming and deleting, since top-level categories hang below it.
void TspxxszForm::addCategory() {
    QTreeWidgetItem* node = TreeView1->selectedNode();
    if (!node)
        ui::refuse(QStringLiteral("请先在左边的类别树中选择一个类别，新类别将加在它的下面。"),
                   ui::Icon::Information);
    categoryForm->Edit1->clear();
    // The position counts depth-first from the root at 0: with children A and B, and A1 under A,
    // selecting B gives 3.
    categoryForm->ParentNodeIndex = TreeView1->absoluteIndex(node);
    categoryForm->IsNewRecord = 1;
    ui::showModal(*categoryForm);
}

// The root is no category of its own, so it is passed over silently.
void TspxxszForm::renameCategory() {
    QTreeWidgetItem* node = TreeView1->selectedNode();
    if (!node || TreeView1->isRoot(node)) return;
    categoryForm->Edit1->setText(node->text(0));
    // When renaming, this field carries the position of the node itself, not of its parent;
    // IsNewRecord tells the dialog which is meant.
    categoryForm->ParentNodeIndex = TreeView1->absoluteIndex(node);
    categoryForm->IsNewRecord = 0;
    ui::showModal(*categoryForm);
}

// Checks for subcategories, then for goods, and deletes the record before the node, so a failed
// delete leaves the tree as it was. The refusals have no return after them and rely on ui::refuse
// leaving the function.
void TspxxszForm::deleteCategory() {
    QTreeWidgetItem* node = TreeView1->selectedNode();
    if (!node || TreeView1->isRoot(node)) return;
    if (!ui::confirm(QStringLiteral("是否要删除该商品类型“%1”？").arg(node->text(0)))) return;
    db::Connection& conn = kelbDM().mainADOC;
    const qint32 id = reference::CategoryTree::nodeData(node).id;
    // The tree was loaded when the window opened, so the database is asked too, in case a
    // subcategory was added elsewhere since.
    if (node->childCount() > 0 || reference::categoryHasChildren(conn, id))
        ui::refuse("该类型下有子类型，不能删除！");
    if (reference::categoryHasGoods(conn, id)) ui::refuse("该类型下有商品信息，不能删除！");
    // The qualifier is needed: inside the class the bare name would find this method.
    reference::deleteCategory(conn, id);
    delete node;
    // When the current item goes, Qt may move on to a neighbour. Clearing leaves no category
    // selected, so a second press of the button does not hit one the operator did not choose.
    TreeView1->selectionModel()->clear();
    ClickedNodeIndex = -1;
}

// An accepted dialog has requeried the open list, so the grid is laid out again; a cancelled one
// needs no new layout.
void TspxxszForm::addGoods() {
    goodsForm->prepareNew();
    if (ui::showModal(*goodsForm) == QDialog::Accepted) layoutGoodsGrid();
}

// prepareEdit() copies the boxes from the current row, so there has to be one.
void TspxxszForm::editGoods() {
    if (!listHasRows()) return;
    goodsForm->prepareEdit(kelbDM().ADODS_spxx);
    if (ui::showModal(*goodsForm) == QDialog::Accepted) layoutGoodsGrid();
}

// Goods already used in business lines are kept. lineTableUsingGoods() returns an empty text when
// no line table uses the code, and just then the row is deleted.
void TspxxszForm::deleteGoods() {
    if (!listHasRows()) return;
    if (!ui::confirm("是否要删除该商品信息？")) return;
    db::Dataset& list = kelbDM().ADODS_spxx;
    if (!reference::lineTableUsingGoods(list.connection(), list.text("商品编号")).isEmpty())
        ui::refuse("该商品已经发生业务，不能删除！", ui::Icon::Exclamation);
    reference::deleteGoods(list);
}

void TspxxszForm::toggleDisabled() {
    if (!listHasRows()) return;
    reference::toggleDisabled(kelbDM().ADODS_spxx);
}

// Hands over the list as it is filtered now, so the printout matches the grid.
void TspxxszForm::print() {
    report.preview(kelbDM().ADODS_spxx);
}

// The window lives on the stack, so it and its child dialogs are gone once the modal run ends.
void OpenGoodsWindow() {
    TspxxszForm form;
    form.prepare();
    ui::showModal(form);
}

} // namespace kelb
