/*
 * Shows the goods categories as a tree and turns a choice in it, or a typed text, into the filter
 * of a goods list. LoadCategoryTree builds the nodes from the data module's rows, and each node
 * carries its category id and name. The filter functions read that id and set it on the dataset
 * they are given. CategoryPicker wraps the same tree in a panel, reloads it at each opening and
 * reports the choice through picked() before it hides.
 */
#include "reference/categorytree.h"

#include "app/shell/kelbdm.h"
#include "platform/ui/keyroad.h"

#include <QHBoxLayout>
#include <QHash>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QStyle>
#include <QTreeWidgetItemIterator>
#include <QVBoxLayout>

namespace kelb::reference {

namespace {
// Id and name are kept under roles of their own, apart from the displayed text. A node without an
// id reads as 0, the same as the root.
constexpr int kIdRole = Qt::UserRole;
constexpr int kNameRole = Qt::UserRole + 1;
} // namespace

CategoryTree::CategoryTree(QWidget* parent) : QTreeWidget(parent) {
    setHeaderHidden(true);
    setColumnCount(1);
    setSelectionMode(QAbstractItemView::SingleSelection);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setExpandsOnDoubleClick(true);
    // Qt draws the Selected pixmap for the selected item, so the folder opens and closes without
    // code that swaps icons.
    m_icon.addPixmap(style()->standardPixmap(QStyle::SP_DirClosedIcon), QIcon::Normal);
    m_icon.addPixmap(style()->standardPixmap(QStyle::SP_DirOpenIcon), QIcon::Selected);
}

TNodeData CategoryTree::nodeData(const QTreeWidgetItem* node) {
    if (!node) return {};
    return {node->data(0, kIdRole).toInt(), node->data(0, kNameRole).toString()};
}

// Writes the stored name and the caption together. Changing a node's text alone would leave
// nodeData() returning the old name.
void CategoryTree::setNodeData(QTreeWidgetItem* node, const TNodeData& data) {
    node->setData(0, kIdRole, data.id);
    node->setData(0, kNameRole, data.name);
    node->setText(0, data.name);
}

QTreeWidgetItem* CategoryTree::addNode(QTreeWidgetItem* parent, const TNodeData& data) {
    auto* node = new QTreeWidgetItem;
    setNodeData(node, data);
    node->setIcon(0, m_icon);
    if (parent)
        parent->addChild(node);
    else
        addTopLevelItem(node);
    return node;
}

QTreeWidgetItem* CategoryTree::selectedNode() const {
    const QList<QTreeWidgetItem*> selected = selectedItems();
    return selected.isEmpty() ? nullptr : selected.first();
}

int CategoryTree::absoluteIndex(const QTreeWidgetItem* node) const {
    if (!node) return -1;
    int i = 0;
    // The iterator also visits collapsed nodes. For a root holding A (with child A1) and B, the
    // positions are root 0, A 1, A1 2, B 3. The const_cast is needed because the iterator takes a
    // non-const tree; nothing is changed through it.
    for (QTreeWidgetItemIterator it(const_cast<CategoryTree*>(this)); *it; ++it, ++i)
        if (*it == node) return i;
    return -1;
}

QTreeWidgetItem* CategoryTree::nodeAt(int absoluteIndex) const {
    if (absoluteIndex < 0) return nullptr;
    int i = 0;
    for (QTreeWidgetItemIterator it(const_cast<CategoryTree*>(this)); *it; ++it, ++i)
        if (i == absoluteIndex) return *it;
    return nullptr;
}

void CategoryTree::mousePressEvent(QMouseEvent* event) {
    QTreeWidget::mousePressEvent(event);
    // The position is relative to the viewport, which is what itemAt() expects, so
    // FilterGoodsByCategory can use it as it comes.
    emit pressedAt(event->position().toPoint());
}

db::Filter categoryFilter(qint32 id) {
    return db::Filter::equals("类别编号", id);
}

db::Filter goodsTextFilter(const QString& text) {
    return db::Filter::any({db::Filter::contains("商品编号", text), db::Filter::contains("商品名称", text),
                            db::Filter::contains("简拼", text)});
}

void LoadCategoryTree(CategoryTree& tree) {
    // Deletes every node, so node pointers kept from an earlier load must not be used again.
    tree.clear();
    QTreeWidgetItem* root = tree.addNode(nullptr, {0, kRootCaption});
    // A parent is always added before its children, so one pass in table order builds the whole tree;
    // a row whose parent is not in the tree is left out.
    QHash<qint32, QTreeWidgetItem*> byId{{0, root}};
    db::Dataset& rows = kelbDM().ADODS_splx;
    rows.open();
    const int idCol = rows.fieldIndex("编号");
    const int nameCol = rows.fieldIndex("商品类型");
    const int parentCol = rows.fieldIndex("父结点");
    for (int r = 0; r < rows.recordCount(); ++r) {
        // value() yields null for an unknown parent id. Id 0 is entered for the root beforehand,
        // so a row with 父结点 0 becomes a top category.
        QTreeWidgetItem* parent = byId.value(rows.value(r, parentCol).toInt());
        if (!parent) continue;
        const TNodeData data{rows.value(r, idCol).toInt(), rows.value(r, nameCol).toString()};
        // The first row with an id wins; a repeated id, or a row numbered 0 like the root, adds no
        // node.
        if (!byId.contains(data.id)) byId.insert(data.id, tree.addNode(parent, data));
    }
    rows.close();
    root->setExpanded(true);
}

QTreeWidgetItem* FilterGoodsByCategory(CategoryTree& tree, const QPoint& pos, db::Dataset& goods) {
    QTreeWidgetItem* node = tree.itemAt(pos);
    if (!node) return nullptr;
    if (tree.isRoot(node))
        goods.setFilter(std::nullopt);
    else if (node->childCount() == 0)
        goods.setFilter(categoryFilter(CategoryTree::nodeData(node).id));
    // The node is returned even when it has sub-categories and the filter was left alone, so a
    // non-null result does not mean that the list changed.
    return node;
}

void FilterGoodsByText(const QLineEdit& box, db::Dataset& goods) {
    const QString text = box.text().trimmed();
    goods.setFilter(text.isEmpty() ? std::nullopt : std::optional<db::Filter>(goodsTextFilter(text)));
}

void SelectCategoryByText(const QLineEdit& box, CategoryTree& tree, db::Dataset& goods) {
    const QString text = box.text().trimmed();
    // Needed because every caption contains the empty text, which would make the search stop at
    // the root.
    if (text.isEmpty()) return;
    for (QTreeWidgetItemIterator it(&tree); *it; ++it) {
        if (!(*it)->text(0).contains(text)) continue;
        tree.setFocus(Qt::OtherFocusReason);
        tree.setCurrentItem(*it);
        tree.scrollToItem(*it);
        goods.setFilter(categoryFilter(CategoryTree::nodeData(*it).id));
        return;
    }
}

CategoryPicker::CategoryPicker(RootPick root, QWidget* parent) : QFrame(parent), m_root(root) {
    setObjectName("Panel1");
    setFrameShape(QFrame::Panel);
    setFrameShadow(QFrame::Raised);
    setAutoFillBackground(true);

    TreeView1 = new CategoryTree(this);
    TreeView1->setObjectName("TreeView1");
    BitBtn3 = new QPushButton("确定", this);
    BitBtn3->setObjectName("BitBtn3");
    BitBtn3->setAutoDefault(false);
    BitBtn4 = new QPushButton("取消", this);
    BitBtn4->setObjectName("BitBtn4");
    BitBtn4->setAutoDefault(false);

    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BitBtn3);
    buttons->addWidget(BitBtn4);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(4, 4, 4, 4);
    layout->addWidget(TreeView1, 1);
    layout->addLayout(buttons);

    connect(BitBtn3, &QPushButton::clicked, this, &CategoryPicker::take);
    // The clicked item is not passed on; take() reads the selection. A double click on a category
    // with sub-categories thus only expands or collapses it.
    connect(TreeView1, &QTreeWidget::itemDoubleClicked, this, &CategoryPicker::take);
    connect(BitBtn4, &QPushButton::clicked, this, &QWidget::hide);
    // Keyboard alone: the arrows move in the tree, Enter is "确定", Esc is "取消".
    ui::EscapePresses(this, BitBtn4);
    ui::SetMainButton(this, BitBtn3);
    hide();
}

void CategoryPicker::open() {
    // A second call while the panel is shown would reload the tree under the operator and could
    // record the tree itself as the place to return to.
    if (isVisible()) return;
    // Must be read before the tree takes the focus below.
    m_returnFocus = window()->focusWidget();
    LoadCategoryTree(*TreeView1);
    raise();
    show();
    // The tree takes the focus with its root current, so that the arrows move from there at once.
    if (!TreeView1->currentItem() && TreeView1->topLevelItemCount() > 0)
        TreeView1->setCurrentItem(TreeView1->topLevelItem(0));
    TreeView1->setFocus(Qt::OtherFocusReason);
}

void CategoryPicker::hideEvent(QHideEvent* event) {
    QFrame::hideEvent(event);
    // The pointer is a QPointer, so it is null if the box was destroyed meanwhile; a hidden box is
    // not given the focus either.
    if (m_returnFocus && m_returnFocus->isVisible()) m_returnFocus->setFocus(Qt::OtherFocusReason);
    m_returnFocus = nullptr;
}

// Reports the selected node if it may be taken; otherwise the panel stays open. The root gives -1
// under AllAsMinus1 and 0 under AllAsZero. Under WhenLeaf it is treated like any category: refused
// while it has children, otherwise picked with its id 0.
void CategoryPicker::take() {
    QTreeWidgetItem* node = TreeView1->selectedNode();
    if (!node) return;
    const bool root = TreeView1->isRoot(node);
    if (root && m_root != RootPick::WhenLeaf) {
        emit picked(m_root == RootPick::AllAsMinus1 ? -1 : 0, node->text(0));
        hide();
        return;
    }
    if (node->childCount() > 0) return;
    // Emitted before hiding, so directly connected slots have run by the time hideEvent() returns
    // the focus.
    emit picked(CategoryTree::nodeData(node).id, node->text(0));
    hide();
}

} // namespace kelb::reference
