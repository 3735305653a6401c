/*
 * Runs the manual backup into the folder named in Edit1 and lets the super user see the database
 * password. PathForm supplies the box and the two usual buttons, whose work is done by run() and
 * choose(); the third button is added here.
 */
#include "app/shell/databackup.h"

#include "app/shell/kelbdm.h"
#include "app/shell/login.h"
#include "app/shell/maintenance.h"
#include "app/shell/passwordquestion.h"
#include "app/shell/selectdirecory.h"
#include "app/shell/session.h"
#include "platform/ui/buttons.h"
#include "platform/ui/modal.h"
#include "platform/ui/prompt.h"

#include <QLineEdit>
#include <QPushButton>

namespace kelb {

TbackupForm::TbackupForm(QWidget* parent)
    : PathForm({.name = "TbackupForm",
                .title = "数据备份",
                .pathLabel = "备份路径",
                .action = "备份",
                .chooser = "选择路径"},
               parent) {
    BitBtn4 = ui::namedButton(this, "BitBtn4", QStringLiteral("数据库密码"));
    BitBtn4->setToolTip(QStringLiteral("查看打开本安装每一个备份的数据库密码（仅超级用户）"));
    addButton(BitBtn4);
    connect(BitBtn4, &QPushButton::clicked, this, ui::guarded([this] { showDatabaseKey(); }));
}

void TbackupForm::showEvent(QShowEvent* event) {
    // Decided at each showing, since the signed-in operator may have changed since the form was
    // made.
    BitBtn4->setVisible(session().OperatorName == kSuperUser);
    PathForm::showEvent(event);
}

void TbackupForm::showDatabaseKey() {
    const QString caption = QStringLiteral("数据库密码");
    // Checks the operator again, so the rule does not hang on the button being hidden. Then his
    // password is asked for: cancelling ends quietly, and a wrong entry is refused before the key
    // is read.
    if (session().OperatorName != kSuperUser) ui::refuse(QStringLiteral("只有超级用户才能查看数据库密码！"));
    const std::optional<QString> typed =
        askPassword(caption, QStringLiteral("查看数据库密码之前，请再次输入超级用户的密码："), this);
    if (!typed) ui::abort();
    if (checkOperator(kSuperUser, *typed, false) != OperatorCheck::Passed)
        ui::refuse(QStringLiteral("密码不正确，不能查看数据库密码！"));
    ui::prompt(
        QStringLiteral("本安装的数据库密码：%1\n\n"
                       "请把它抄写下来，与备份分开妥善保管：它能打开本安装的每一个备份（自动备份也一样），"
                       "电脑损坏或换用新电脑时，要用它和备份文件恢复数据。")
            .arg(installationDatabaseKey()),
        ui::Icon::Information, ui::Buttons::Ok, caption);
}

void TbackupForm::choose() {
    TselctdirectoryForm chooser(this);
    chooser.Target = Edit1;
    ui::showModal(chooser);
}

void TbackupForm::run() {
    try {
        maintenance::backup(kelbDM(), Edit1->text());
    } catch (const maintenance::Error& e) {
        // The refusal leaves the method, so the success notice and accept() are reached after a
        // completed backup and the form stays open after a failed one.
        ui::refuse(e.message());
    }
    ui::notice("恭喜，您已经备份数据成功！");
    accept();
}

} // namespace kelb
