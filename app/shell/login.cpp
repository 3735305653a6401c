/*
 * Lets an operator in by checking the typed password against the stored one, then fills and shows
 * the main window. The form's constructor reads the operator names, so the database must be open
 * before the form is built. From the login button, signIn() goes through checkSignIn() to
 * checkOperator() and carries on only when the check passes. The selected name lives in the
 * session, through the reference OperatorName, and the queries borrow the data module's scratch
 * datasets, setting their own text each time and closing them after reading.
 */
#include "app/shell/login.h"

#include "app/shell/expirylist.h"
#include "app/shell/kelbdm.h"
#include "app/shell/mainport.h"
#include "app/shell/openers.h"
#include "platform/core/password.h"
#include "platform/ui/buttons.h"
#include "platform/ui/prompt.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFileInfo>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kelb {

// The name follows the colon directly, so an empty orgName leaves a caption that ends there.
QString mainWindowCaption(const QString& orgName) {
    return QStringLiteral("澄岭门诊收费管理系统4.2版     用户名称：") + orgName;
}

QStringList operatorNames() {
    db::Dataset& list = kelbDM().ADODS_list;
    // The scratch dataset may still be open on another user's query, so it is closed before its
    // text is replaced.
    list.close();
    // Table order (the super user, who comes with the database, first), not the order of the name's index.
    list.setSql(QStringLiteral("select [操作人员] from [操作人员] order by rowid"));
    list.open();
    QStringList names;
    for (int row = 0; row < list.recordCount(); ++row) names << list.value(row, 0).toString();
    list.close();
    return names;
}

OperatorCheck checkOperator(const QString& operatorName, const QString& typed, bool migrate) {
    db::Dataset& q = kelbDM().ADOQ_change;
    q.close();
    q.setSql(QStringLiteral("select * from [操作人员] where [操作人员]=:czry"));
    q.setParam("czry", operatorName);
    q.open();
    if (q.isEmpty()) {
        q.close();
        return OperatorCheck::NoOperator;
    }
    // The value is taken out before close(), so the dataset no longer holds the operator's row
    // open when storePassword() updates it below.
    const QVariant stored = q.value("操作密码");
    q.close();
    const password::Match match = password::check(stored, typed);
    if (match == password::Match::No) return OperatorCheck::WrongPassword;
    // An older stored form is rewritten in the current one from the typed text, blanks and all, so the
    // operator keeps his password.
    if (password::needsRehash(match) && migrate) storePassword(operatorName, typed);
    return OperatorCheck::Passed;
}

// An operatorName that matches no row updates nothing; checkOperator() calls this only after it
// has found the row.
void storePassword(const QString& operatorName, const QString& password) {
    db::Connection& conn = kelbDM().mainADOC;
    const QString hashed = password::hash(password); // slow on purpose: outside the write lock
    conn.transaction([&] {
        conn.exec(QStringLiteral("update [操作人员] set [操作密码]=:czmm where [操作人员]=:czry"),
                  {{"czmm", hashed}, {"czry", operatorName}});
    });
}

void fillOperatorList(QComboBox* list) {
    list->clear();
    list->addItems(operatorNames());
    // Index 0 exists only in a filled list; -1 is the combo box's "no selection".
    list->setCurrentIndex(list->count() > 0 ? 0 : -1);
}

void checkSignIn(const QString& operatorName, QComboBox* list, QLineEdit* password,
                 const QString& wrongPassword) {
    // The two refusing cases have no break and rely on ui::refuse() not returning. If it did, an
    // unknown operator would run on into the wrong-password case and then leave as if passed.
    switch (checkOperator(operatorName, password->text(), true)) {
    case OperatorCheck::NoOperator:
        list->setCurrentIndex(-1);
        list->setFocus();
        ui::refuse(QStringLiteral("查无此人！"));
    case OperatorCheck::WrongPassword:
        password->clear();
        password->setFocus();
        ui::refuse(wrongPassword);
    case OperatorCheck::Passed:
        break;
    }
}

// The pointers are passed by reference so that the caller's own members receive the new widgets.
// The widgets belong to form, while the grid has no parent until the caller adds it to a layout.
QGridLayout* buildSignInFields(QWidget* form, const QString& operatorCaption, const QString& passwordCaption,
                               QLabel*& label1, QComboBox*& list, QLabel*& label2, QLineEdit*& password) {
    label1 = new QLabel(operatorCaption, form);
    label1->setObjectName("Label1");
    label2 = new QLabel(passwordCaption, form);
    label2->setObjectName("Label2");
    list = new QComboBox(form);
    list->setObjectName("ComboBox1");
    list->setEditable(false);
    list->setMinimumWidth(180);
    password = new QLineEdit(form);
    password->setObjectName("Edit1");
    password->setEchoMode(QLineEdit::Password);
    auto* fields = new QGridLayout;
    fields->addWidget(label1, 0, 0);
    fields->addWidget(list, 0, 1);
    fields->addWidget(label2, 1, 0);
    fields->addWidget(password, 1, 1);
    return fields;
}

TLoginForm::TLoginForm(QWidget* parent) : QDialog(parent) {
    setObjectName("LoginForm");
    setWindowTitle(QStringLiteral("欢迎使用澄岭门诊收费管理系统"));
    setWindowFlags((windowFlags() | Qt::MSWindowsFixedSizeDialogHint) & ~Qt::WindowContextHelpButtonHint);

    QGridLayout* fields = buildSignInFields(this, QStringLiteral("操作人员"), QStringLiteral("用户密码"), Label1,
                                            ComboBox1, Label2, Edit1);
    BitBtn1 = new QPushButton(QStringLiteral("用户登录"), this);
    BitBtn1->setObjectName("BitBtn1");
    BitBtn1->setDefault(true);
    BitBtn2 = ui::namedButton(this, "BitBtn2", QStringLiteral("关闭系统"));

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(24, 20, 24, 16);
    layout->addLayout(fields);
    layout->addSpacing(10);
    layout->addLayout(ui::buttonRow({BitBtn1, BitBtn2}));
    // The dialog keeps the size its contents ask for and cannot be resized by the user.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    fillOperatorList(ComboBox1);
    // The list was filled before its signal is connected below, so the preselected name has to be
    // copied by hand. With no operators it is empty.
    OperatorName = ComboBox1->currentText();
    Edit1->clear();

    connect(ComboBox1, &QComboBox::currentIndexChanged, this, [this](int index) {
        // Clearing the selection after a failed look-up leaves the operator as he was.
        if (index < 0) return;
        OperatorName = ComboBox1->itemText(index);
        Edit1->setFocus();
    });
    connect(BitBtn1, &QPushButton::clicked, this, ui::guarded([this] { signIn(); }));
    connect(BitBtn2, &QPushButton::clicked, this, [this] { close(); });
}

TLoginForm::~TLoginForm() = default;

void TLoginForm::setSplash(std::unique_ptr<QWidget> splash) { m_splash = std::move(splash); }

void TLoginForm::signIn() {
    // A refusal leaves signIn() here, with the form and splash still showing and the session's
    // OrgName unchanged.
    checkSignIn(OperatorName, ComboBox1, Edit1, QStringLiteral("您输入的密码不对，不能登录！"));
    Edit1->clear();
    if (m_splash) {
        m_splash->hide();
        m_splash.reset();
    }
    // Hidden, not closed: closeEvent() would close the database that the next lines read.
    hide();

    db::Dataset& info = kelbDM().ADODS_list;
    info.close();
    info.setSql(QStringLiteral("select * from [用户信息]"));
    info.open();
    // Both texts are fetched while the dataset is open, because they are used after it closes. A
    // table without rows gives empty texts, and the empty picture path skips loadBackground().
    session().OrgName = info.isEmpty() ? QString() : info.text("用户名称");
    const QString picture = info.isEmpty() ? QString() : info.text("图片路径");
    info.close();

    if (m_main) {
        // A picture that is missing or cannot be read leaves the default one: the main window must appear.
        if (!picture.isEmpty() && QFileInfo(picture).isFile()) m_main->loadBackground(picture);
        m_main->showOrganisation(session().OrgName);
        m_main->showOperator(OperatorName);
        m_main->showMainWindow();
    }

    // Runs after the main window is shown, so the expiry window comes up second. With 0 rows, or
    // when no opener is found under that name, nothing more appears.
    m_expiryRows = BuildExpiryList(30);
    if (m_expiryRows > 0) {
        if (openers::Opener show = openers::find(QStringLiteral("ShowExpiryWindow"))) show();
    }
}

void TLoginForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    Edit1->setFocus(Qt::OtherFocusReason);
}

// The close button also arrives here, through close(). The database is closed before ended() is
// emitted, so whatever is connected to that signal must not query it.
void TLoginForm::closeEvent(QCloseEvent* event) {
    kelbDM().closeDatabase();
    event->accept();
    emit ended();
}

void TLoginForm::keyPressEvent(QKeyEvent* event) {
    // Esc would only hide the program's main form; the form is closed by its button or close box.
    if (event->key() == Qt::Key_Escape) {
        event->accept();
        return;
    }
    // Other keys keep the dialog's behaviour: Enter in the password box presses the default
    // button, BitBtn1, and so signs in.
    QDialog::keyPressEvent(event);
}

} // namespace kelb
