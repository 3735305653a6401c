#include "app/shell/relogin.h"

#include "app/shell/login.h"
#include "app/shell/mainport.h"
#include "app/shell/session.h"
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

    Label1 = new QLabel(QStringLiteral("操作人员："), this);
    Label1->setObjectName("Label1");
    Label2 = new QLabel(QStringLiteral("用户密码："), this);
    Label2->setObjectName("Label2");
    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName("ComboBox1");
    ComboBox1->setEditable(false);
    ComboBox1->setMinimumWidth(180);
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName("Edit1");
    Edit1->setEchoMode(QLineEdit::Password);
    BitBtn1 = ui::namedButton(this, "BitBtn1", QStringLiteral("登录"));
    BitBtn2 = ui::namedButton(this, "BitBtn2", QStringLiteral("取消"));

    auto* fields = new QGridLayout;
    fields->addWidget(Label1, 0, 0);
    fields->addWidget(ComboBox1, 0, 1);
    fields->addWidget(Label2, 1, 0);
    fields->addWidget(Edit1, 1, 1);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addSpacing(10);
    layout->addLayout(ui::buttonRow({BitBtn1, BitBtn2}));
    layout->setSizeConstraint(QLayout::SetFixedSize);

    ui::FocusNextOnEnter(this);
    connect(ComboBox1, &QComboBox::activated, this, [this] { Edit1->setFocus(); });
    connect(BitBtn1, &QPushButton::clicked, this, ui::guarded([this] { changeShift(); }));
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
}

int TreloginForm::prepareAndShow() {
    fillOperatorList(ComboBox1);
    Edit1->clear();
    return ui::showModal(*this);
}

void TreloginForm::changeShift() {
    const QString name = ComboBox1->currentText();
    checkSignIn(name, ComboBox1, Edit1, QStringLiteral("输入的密码不正确，不能换班登录！"));
    session().OperatorName = name;
    if (m_main) m_main->showOperator(name);
    Edit1->clear();
    accept();
}

} // namespace kelb
