#include "reference/editlb.h"

#include "app/shell/srf.h"
#include "app/shell/kelbdm.h"
#include "platform/ui/prompt.h"
#include "reference/categorytree.h"
#include "reference/goods.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kelb {

TeditlbForm::TeditlbForm(reference::CategoryTree* tree, QWidget* parent) : QDialog(parent), m_tree(tree) {
    setWindowTitle("设置类型");
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    Label1 = new QLabel("类型名称：", this);
    Label1->setObjectName("Label1");
    Edit1 = new QLineEdit(this);
    applyStartupInputMethod({Edit1});
    Edit1->setObjectName("Edit1");
    Edit1->setMinimumWidth(200);
    BitBtn1 = new QPushButton("确定", this);
    BitBtn1->setObjectName("BitBtn1");
    BitBtn1->setAutoDefault(false);
    BitBtn2 = new QPushButton("取消", this);
    BitBtn2->setObjectName("BitBtn2");
    BitBtn2->setAutoDefault(false);

    auto* row = new QHBoxLayout;
    row->addWidget(Label1);
    row->addWidget(Edit1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addLayout(buttons);

    connect(BitBtn1, &QPushButton::clicked, this, ui::guarded([this] { save(); }));
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
}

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
