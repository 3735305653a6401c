/*
 * Restores the database from a backup file chosen in a file dialog or typed into Edit1. choose()
 * merely fills the box; run() hands its text to maintenance::restore() together with a callback
 * for asking a password.
 */
#include "app/shell/datarestore.h"

#include "app/shell/kelbdm.h"
#include "app/shell/maintenance.h"
#include "app/shell/passwordquestion.h"
#include "platform/core/paths.h"
#include "platform/ui/modal.h"
#include "platform/ui/prompt.h"

#include <QDir>
#include <QFileDialog>
#include <QLineEdit>

namespace kelb {

TrestoreForm::TrestoreForm(QWidget* parent)
    : PathForm({.name = "TrestoreForm",
                .title = "数据恢复",
                .pathLabel = "恢复文件",
                .action = "恢复",
                .chooser = "选择文件"},
               parent) {}

void TrestoreForm::choose() {
    QFileDialog dialog(this, windowTitle(), paths::defaultBackupFolder(), "*.vqb");
    dialog.setObjectName("OpenDialog1");
    dialog.setOption(QFileDialog::DontUseNativeDialog); // a dialog of ours, shown like every other
    dialog.setFileMode(QFileDialog::ExistingFile);
    dialog.setAcceptMode(QFileDialog::AcceptOpen);
    // Cancelling leaves the path already in the box as it was.
    if (ui::showModal(dialog) != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return;
    Edit1->setText(QDir::toNativeSeparators(dialog.selectedFiles().first()));
}

void TrestoreForm::run() {
    // Trimming serves just this test for an empty box; the restore below gets the text as typed.
    if (Edit1->text().trimmed().isEmpty()) {
        Edit1->setFocus();
        ui::refuse("还原文件名称不能为空！");
    }
    try {
        // The question is passed as a callback so that it appears when the restore finds it needs
        // another installation's password, and not before each restore. The answer goes back as
        // askPassword() gave it, cancelled or not.
        maintenance::restore(kelbDM(), Edit1->text(), [this] {
            return askPassword(
                windowTitle(),
                QStringLiteral("所选备份文件不是用本安装的数据库密码加密的，可能是另一台电脑（另一个安装）"
                               "做的备份。\n请输入做这个备份的那个安装的数据库密码："),
                this);
        });
    } catch (const maintenance::Error& e) {
        ui::refuse(e.message());
    }
    ui::notice("恭喜，您已经恢复数据成功！");
    accept();
}

} // namespace kelb
