/*
 * Lets the user pick a folder in a tree and hands the path back through the line edit that the
 * opener sets in Target. Showing the dialog first moves the tree to the folder named in that box;
 * confirming writes the selected path into it and accepts, cancelling only rejects. Target must be
 * set before the dialog is shown and must outlive it.
 */
#include "app/shell/selectdirecory.h"

#include "platform/ui/buttons.h"
#include "platform/ui/foldertree.h"

#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kelb {

TselctdirectoryForm::TselctdirectoryForm(QWidget* parent) : QDialog(parent) {
    setObjectName("TselctdirectoryForm");
    setWindowTitle("硬盘备份路径选择");
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    GroupBox1 = new QGroupBox("选择路径", this);
    GroupBox1->setObjectName("GroupBox1");
    ShellTreeView1 = new ui::FolderTree(GroupBox1);
    ShellTreeView1->setObjectName("ShellTreeView1");
    auto* frame = new QVBoxLayout(GroupBox1);
    frame->addWidget(ShellTreeView1);

    BitBtn1 = new QPushButton("确定", this);
    BitBtn1->setObjectName("BitBtn1");
    BitBtn2 = new QPushButton("取消", this);
    BitBtn2->setObjectName("BitBtn2");
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(GroupBox1);
    layout->addLayout(ui::buttonRow({BitBtn1, BitBtn2}, ui::Align::Centre));
    setFixedSize(360, 420);

    connect(BitBtn1, &QPushButton::clicked, this, [this] {
        const QString folder = ShellTreeView1->selectedPath();
        // With no Target or nothing selected the box keeps its old text, yet the dialog still
        // closes as accepted.
        if (Target && !folder.isEmpty()) Target->setText(folder);
        accept();
    });
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
}

void TselctdirectoryForm::showEvent(QShowEvent* event) {
    // Done at showing and not in the constructor, where Target is still null.
    if (Target) ShellTreeView1->setSelectedPath(Target->text().trimmed());
    QDialog::showEvent(event);
}

} // namespace kelb
