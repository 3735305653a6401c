/*
 * Keeps the name of the chosen input method in the INI file and lets a dialog change it. The
 * stored setting and the start-up value are separate: saving changes only the file, while
 * applyStartupInputMethod uses the value in memory. That value is empty until
 * setStartupInputMethod is called, so the call has to come before windows apply it to their boxes.
 */
#include "app/shell/srf.h"

#include "platform/core/paths.h"
#include "platform/ui/inputmethod.h"
#include "platform/ui/focus.h"
#include "platform/ui/modal.h"
#include "platform/ui/prompt.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QFile>
#include <QSettings>
#include <QVBoxLayout>

namespace kelb {

namespace {
const QString kInputKey = QStringLiteral("kelb/Input");
}

QString readInputMethodSetting() {
    const QSettings ini(paths::iniFile(), QSettings::IniFormat);
    return ini.value(kInputKey).toString();
}

namespace {
// A static inside a function is built at first use, so it does not depend on the order in which
// other source files initialise their globals.
QString& startupValue() {
    static QString v;
    return v;
}
} // namespace

void setStartupInputMethod(const QString& name) { startupValue() = name; }
const QString& startupInputMethod() { return startupValue(); }
void applyStartupInputMethod(const QList<QWidget*>& boxes) { ui::ApplyImeName(startupValue(), boxes); }

bool writeInputMethodSetting(const QString& name) {
    QSettings ini(paths::iniFile(), QSettings::IniFormat);
    ini.setValue(kInputKey, name);
    // setValue only changes the copy in memory. Writing it out now lets status report a failure,
    // which the destructor could not pass on.
    ini.sync();
    if (ini.status() != QSettings::NoError) return false;
    // Like every file of the program: its owner's only.
    return QFile::setPermissions(paths::iniFile(), QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

TsrfForm::TsrfForm(QWidget* parent) : QDialog(parent) {
    setObjectName("srfForm");
    setWindowTitle(QStringLiteral("设置输入法"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    Label1 = new QLabel(QStringLiteral("请选择输入法："), this);
    Label1->setObjectName("Label1");
    ui::FocusFirstInputOnShow(this);
    ComboBox1 = new QComboBox(this);
    ComboBox1->setObjectName("ComboBox1");
    ComboBox1->setEditable(false);
    ComboBox1->setMinimumWidth(220);
    // With an empty list currentText is empty as well, and confirming stores an empty name, which
    // reads back the same as a missing key.
    ComboBox1->addItems(ui::installedInputMethods());
    Label2 = new QLabel(QStringLiteral("注：软件重启后输入法设置生效！"), this);
    Label2->setObjectName("Label2");
    BitBtn1 = new QPushButton(QStringLiteral("确定"), this);
    BitBtn1->setObjectName("BitBtn1");
    BitBtn2 = new QPushButton(QStringLiteral("取消"), this);
    BitBtn2->setObjectName("BitBtn2");

    auto* choice = new QHBoxLayout;
    choice->addWidget(Label1);
    choice->addWidget(ComboBox1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(choice);
    layout->addWidget(Label2);
    layout->addLayout(buttons);
    // The dialog follows the layout's size hint and cannot be resized by hand.
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(BitBtn1, &QPushButton::clicked, this, ui::guarded([this] { save(); }));
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
}

int TsrfForm::prepareAndShow() { return ui::showModal(*this); }

void TsrfForm::save() {
    if (!writeInputMethodSetting(ComboBox1->currentText().trimmed()))
        ui::refuse(QStringLiteral("无法写入设置文件：%1").arg(paths::iniFile()));
    accept();
}

} // namespace kelb
