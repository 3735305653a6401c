#include "app/shell/datarestore.h"

#include "app/shell/databackup.h"
#include "app/shell/kelbdm.h"
#include "app/shell/maintenance.h"
#include "platform/core/paths.h"
#include "platform/ui/modal.h"
#include "platform/ui/prompt.h"

#include <QDir>
#include <QFileDialog>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kelb {

TrestoreForm::TrestoreForm(QWidget* parent) : QDialog(parent) {
    setObjectName("TrestoreForm");
    setWindowTitle("数据恢复");
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    Label1 = maintenanceHeading("数据恢复", this);
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName("Edit1");
    BitBtn1 = new QPushButton("恢复", this);
    BitBtn1->setObjectName("BitBtn1");
    BitBtn2 = new QPushButton("选择文件", this);
    BitBtn2->setObjectName("BitBtn2");
    BitBtn3 = new QPushButton("取消", this);
    BitBtn3->setObjectName("BitBtn3");
    for (QPushButton* b : {BitBtn1, BitBtn2, BitBtn3})
        b->setAutoDefault(false);

    auto* path = new QHBoxLayout;
    path->addWidget(new QLabel("恢复文件", this));
    path->addWidget(Edit1, 1);
    path->addWidget(BitBtn2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn3);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addLayout(path);
    layout->addLayout(buttons);
    setFixedSize(460, 180);

    connect(BitBtn1, &QPushButton::clicked, this, ui::guarded([this] { runRestore(); }));
    connect(BitBtn2, &QPushButton::clicked, this, ui::guarded([this] { chooseFile(); }));
    connect(BitBtn3, &QPushButton::clicked, this, &QDialog::reject);
}

void TrestoreForm::prepare() {
    Edit1->setText(QDir::toNativeSeparators(paths::defaultBackupFolder()));
}

void TrestoreForm::chooseFile() {
    QFileDialog dialog(this, windowTitle(), paths::defaultBackupFolder(), "*.vqb");
    dialog.setObjectName("OpenDialog1");
    dialog.setOption(QFileDialog::DontUseNativeDialog); // a dialog of ours, shown like every other
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    if (ui::showModal(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
    Edit1->setText(QDir::toNativeSeparators(dialog.selectedFiles().first()));
}

void TrestoreForm::runRestore() {
    if (Edit1->text().trimmed().isEmpty()) {
        Edit1->setFocus();
        ui::refuse("还原文件名称不能为空！");
    }
    try {
        maintenance::restore(kelbDM(), Edit1->text());
    } catch (const maintenance::Error& e) {
        ui::refuse(e.message());
    }
    ui::notice("恭喜，您已经恢复数据成功！");
    accept();
}

} // namespace kelb
