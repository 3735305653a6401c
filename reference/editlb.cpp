/*
 * Writes one category name to the database and then mirrors it in the goods window's tree. The
 * caller sets IsNewRecord and ParentNodeIndex before showing the dialog; save() adds or renames by
 * them and closes the dialog.
 */
#include "reference/editlb.h"

#include "app/shell/kelbdm.h"
#include "platform/ui/prompt.h"
#include "reference/categorytree.h"
#include "reference/goods.h"

#include <QLineEdit>

namespace kelb {

TeditlbForm::TeditlbForm(reference::CategoryTree* tree, QWidget* parent)
    : ValueForm("设置类型", "类型名称：", 200, parent), m_tree(tree) {}

void TeditlbForm::save() {
    const QString name = Edit1->text().trimmed();
    if (name.isEmpty()) {
        Edit1->setFocus();
        ui::refuse("类型名称不能为空！");
    }
    QTreeWidgetItem* node = m_tree->nodeAt(ParentNodeIndex);
    if (!node) return;
    db::Connection& conn = kelbDM().mainADOC;
    const reference::TNodeData data = reference::CategoryTree::nodeData(node);
    if (IsNewRecord == 1) {
        // The insert comes first, because the tree node carries the id it returns. The new row
        // hangs under data.id.
        const qint32 id = reference::insertCategory(conn, name, data.id);
        m_tree->scrollToItem(m_tree->addNode(node, {id, name}));
    } else {
        // The root is not a category of the table and keeps its caption.
        if (m_tree->isRoot(node)) return;
        reference::renameCategory(conn, data.id, name);
        reference::CategoryTree::setNodeData(node, {data.id, name});
    }
    accept();
}

} // namespace kelb
