/*
 * Switches the signed-in operator while the program keeps running. prepareAndShow resets the
 * fields and shows the form; the login button then runs changeShift, which checks the password,
 * updates the session and the main window, and closes the form.
 */
#include "app/shell/relogin.h"

#include "app/shell/login.h"
#include "app/shell/mainport.h"
#include "app/shell/session.h"
#include "platform/ui/focus.h"
#include "platform/ui/buttons.h"
#include "platform/ui/keys.h"
#include "platform/ui/modal.h"
#include "platform/ui/prompt.h"

#include <QComboBox>
#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kelb {

TreloginForm::TreloginForm(QWidget* parent) : QDialog(parent) {
    setObjectName("reloginForm");
    setWindowTitle(QStringLiteral("换班登录"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    QGridLayout* fields = buildSignInFields(this, QStringLiteral("操作人员："), QStringLiteral("用户密码："), Label1,
                                            ComboBox1, Label2, Edit1);
    BitBtn1 = ui::namedButton(this, "BitBtn1", QStringLiteral("登录"));
    BitBtn2 = ui::namedButton(this, "BitBtn2", QStringLiteral("取消"));

    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addSpacing(10);
    layout->addLayout(ui::buttonRow({BitBtn1, BitBtn2}));
    layout->setSizeConstraint(QLayout::SetFixedSize);

    ui::FocusNextOnEnter(this);
    ui::FocusFirstInputOnShow(this);
    // The activated signal comes from the user's choice only, so refilling the list in code does
    // not move the focus.
    connect(ComboBox1, &QComboBox::activated, this, [this] { Edit1->setFocus(); });
    connect(BitBtn1, &QPushButton::clicked, this, ui::guarded([this] { changeShift(); }));
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
}

int TreloginForm::prepareAndShow() {
    fillOperatorList(ComboBox1);
    // Also removes what was typed before an earlier cancel, as the form can be shown repeatedly.
    Edit1->clear();
    return ui::showModal(*this);
}

void TreloginForm::changeShift() {
    const QString name = ComboBox1->currentText();
    // No result is tested here, so a failed check must leave by an exception before the session
    // changes.
    checkSignIn(name, ComboBox1, Edit1, QStringLiteral("输入的密码不正确，不能换班登录！"));
    // CheckPermission reads this name, so the new operator's rights apply from the next check.
    session().OperatorName = name;
    if (m_main) m_main->showOperator(name);
    Edit1->clear();
    accept();
}

} // namespace kelb
