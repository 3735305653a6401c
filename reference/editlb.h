#pragma once
// "设置类型": the name of a category to add under a node of the goods window's tree, or the new name of one.
#include "reference/valueform.h"

namespace kelb::reference {
class CategoryTree;
}

namespace kelb {

class TeditlbForm : public ValueForm {
    Q_OBJECT
public:
    // tree: the goods window's tree, whose nodes ParentNodeIndex counts.
    explicit TeditlbForm(reference::CategoryTree* tree, QWidget* parent = nullptr);

    int IsNewRecord = 0;      // 1 add a category under the node, 0 rename the node
    int ParentNodeIndex = -1; // the node's position in the tree (depth-first, root = 0)

private:
    void save() override;
    reference::CategoryTree* m_tree;
};

} // namespace kelb
