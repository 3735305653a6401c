/*
 * Replaces the password of the signed-in operator once the old one has been checked and the new
 * one typed twice alike. prepareAndShow() has to be the way in: it fills OperatorName, which
 * change() uses both for the check and for the store. change() relies on ui::refuse not returning,
 * since no return follows a refusal and the method would otherwise run on to storePassword().
 */
#include "app/shell/changemm.h"

#include "app/shell/login.h"
#include "app/shell/session.h"
#include "platform/ui/focus.h"
#include "platform/ui/buttons.h"
#include "platform/ui/keys.h"
#include "platform/ui/modal.h"
#include "platform/ui/prompt.h"

#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kelb {

TchangemmForm::TchangemmForm(QWidget* parent) : QDialog(parent) {
    setObjectName("changemmForm");
    setWindowTitle(QStringLiteral("更改密码"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    auto box = [this](const char* name) {
        auto* e = new QLineEdit(this);
        e->setObjectName(name);
        e->setEchoMode(QLineEdit::Password);
        e->setMinimumWidth(180);
        return e;
    };
    Edit1 = box("Edit1");
    Edit2 = box("Edit2");
    Edit3 = box("Edit3");
    BitBtn1 = ui::namedButton(this, "BitBtn1", QStringLiteral("确定"));
    BitBtn2 = ui::namedButton(this, "BitBtn2", QStringLiteral("取消"));

    auto* fields = new QFormLayout;
    fields->addRow(QStringLiteral("原密码："), Edit1);
    fields->addRow(QStringLiteral("新密码："), Edit2);
    fields->addRow(QStringLiteral("确认密码："), Edit3);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addSpacing(10);
    layout->addLayout(ui::buttonRow({BitBtn1, BitBtn2}));
    layout->setSizeConstraint(QLayout::SetFixedSize);

    ui::FocusNextOnEnter(this);
    ui::FocusFirstInputOnShow(this);
    connect(BitBtn1, &QPushButton::clicked, this, ui::guarded([this] { change(); }));
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
}

int TchangemmForm::prepareAndShow() {
    // Emptied at every opening, so a form shown a second time does not still hold the passwords
    // typed before.
    Edit1->clear();
    Edit2->clear();
    Edit3->clear();
    OperatorName = session().OperatorName;
    return ui::showModal(*this);
}

void TchangemmForm::change() {
    // Edit1 is checked as typed, while the new password is trimmed before it is compared and
    // stored. A wrong old password empties just its own box, so the new one need not be typed
    // again.
    if (checkOperator(OperatorName, Edit1->text(), false) != OperatorCheck::Passed) {
        Edit1->clear();
        Edit1->setFocus();
        ui::refuse(QStringLiteral("原密码不正确，不能更改密码！"));
    }
    const QString fresh = Edit2->text().trimmed();
    if (fresh.isEmpty()) {
        Edit2->setFocus();
        ui::refuse(QStringLiteral("操作密码不能为空！"));
    }
    if (fresh != Edit3->text().trimmed()) {
        Edit2->clear();
        Edit3->clear();
        Edit2->setFocus();
        ui::refuse(QStringLiteral("两次密码不同,请重新输入！"));
    }
    storePassword(OperatorName, fresh);
    accept();
}

} // namespace kelb
