#pragma once
// The category family every goods chooser shares: the tree of 商品类型 under the root "所有类别", the goods
// list filters by category and by text, the category search, and the drop-down category chooser.
#include "platform/db/dataset.h"

#include <QFrame>
#include <QPointer>
#include <QTreeWidget>

class QLineEdit;
class QPushButton;

namespace kelb::reference {

inline const QString kRootCaption = QStringLiteral("所有类别");

// What each node carries: the category's 编号 (0 for the root) and its name.
struct TNodeData {
    qint32 id = 0;
    QString name;
};

// A tree of categories. Every node shows image 0 (a closed folder), and image 1 (an open one) when selected.
class CategoryTree : public QTreeWidget {
    Q_OBJECT
public:
    explicit CategoryTree(QWidget* parent = nullptr);

    static TNodeData nodeData(const QTreeWidgetItem* node);
    static void setNodeData(QTreeWidgetItem* node, const TNodeData& data);
    // Adds a node captioned with the name, under parent (top level when null).
    QTreeWidgetItem* addNode(QTreeWidgetItem* parent, const TNodeData& data);

    // The root "所有类别", or null while the tree is empty.
    QTreeWidgetItem* root() const { return topLevelItem(0); }
    bool isRoot(const QTreeWidgetItem* node) const { return node && !node->parent(); }
    // The selected node (by mouse or keyboard), or null.
    QTreeWidgetItem* selectedNode() const;

    // Position in depth-first order, root = 0; -1 for null.
    int absoluteIndex(const QTreeWidgetItem* node) const;
    // The node at that position, or null.
    QTreeWidgetItem* nodeAt(int absoluteIndex) const;

signals:
    // A mouse button was pressed at pos (viewport coordinates), after the press selected the node there.
    void pressedAt(const QPoint& pos);

protected:
    void mousePressEvent(QMouseEvent* event) override;

private:
    QIcon m_icon;
};

// The goods list filters the family sets; each replaces the one filter of the list.
db::Filter categoryFilter(qint32 id);
// 商品编号, 商品名称 or 简拼 containing the text; the text is literal (quotes and wildcards match
// themselves).
db::Filter goodsTextFilter(const QString& text);

// Empties the tree and fills it from 商品类型 (the data module's ADODS_splx) under the root, each category
// under its parent; the root ends expanded.
void LoadCategoryTree(CategoryTree& tree);

// A mouse press at pos: on the root the list shows every row; on a leaf only the goods of that category;
// on a category with sub-categories, or beside the nodes, nothing changes. Returns the node under pos.
QTreeWidgetItem* FilterGoodsByCategory(CategoryTree& tree, const QPoint& pos, db::Dataset& goods);

// The search box's text changed: the list shows the goods whose code, name or initials contain the trimmed
// text, or every row when it is empty.
void FilterGoodsByText(const QLineEdit& box, db::Dataset& goods);

// Enter in the category search box: the first node (depth-first, root first) whose caption contains the
// trimmed text is focused, selected and shown, and the list filtered on its id. No match: nothing changes.
void SelectCategoryByText(const QLineEdit& box, CategoryTree& tree, db::Dataset& goods);

// How a chooser treats the root "所有类别".
enum class RootPick {
    WhenLeaf,   // taken only when it has no categories under it, as id 0 (the goods dialog)
    AllAsZero,  // always taken, as id 0 = all categories
    AllAsMinus1 // always taken, as id -1 = all categories
};

// PickCategory: a drop-down panel with a tree, "确定" and "取消". The form places it, opens it, and takes the
// pick from picked() into its CategoryId and its category box.
class CategoryPicker : public QFrame {
    Q_OBJECT
public:
    explicit CategoryPicker(RootPick root, QWidget* parent = nullptr);

    CategoryTree* TreeView1;
    QPushButton* BitBtn3; // 确定
    QPushButton* BitBtn4; // 取消

    // Loads the tree and shows the panel; does nothing while it is shown.
    void open();

signals:
    void picked(qint32 id, const QString& caption);

protected:
    // The focus goes back to where it was when the panel opened (the box beside the chooser).
    void hideEvent(QHideEvent* event) override;

private:
    void take();
    RootPick m_root;
    QPointer<QWidget> m_returnFocus;
};

} // namespace kelb::reference
