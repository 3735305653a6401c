/*
 * Adds an operator after checking the entered name and password. save() tests for empty boxes,
 * then for matching passwords, then for a name already taken, and writes only when all three pass.
 * Each refusal must leave save() through ui::refuse, as no return follows it; accept() tells the
 * opener that the operator list has changed.
 */
#include "app/shell/gzrysingle.h"

#include "app/shell/srf.h"
#include "app/shell/kelbdm.h"
#include "app/shell/operators.h"
#include "platform/ui/focus.h"
#include "platform/ui/buttons.h"
#include "platform/ui/keys.h"
#include "platform/ui/prompt.h"

#include <QFormLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kelb {

namespace {
QLineEdit* box(QWidget* parent, const char* name, bool secret) {
    auto* e = new QLineEdit(parent);
    e->setObjectName(name);
    // A secret box shows dots in place of the typed text.
    if (secret) e->setEchoMode(QLineEdit::Password);
    return e;
}
} // namespace

TgzrysingleForm::TgzrysingleForm(QWidget* parent) : QDialog(parent) {
    setObjectName("TgzrysingleForm");
    setWindowTitle("操作人员");
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    Edit1 = box(this, "Edit1", false);
    Edit2 = box(this, "Edit2", true);
    Edit3 = box(this, "Edit3", true);
    // Set for the name box alone, where Chinese text may be typed; the password boxes are left
    // out.
    applyStartupInputMethod({Edit1});
    BitBtn1 = ui::namedButton(this, "BitBtn1", "确定");
    BitBtn2 = ui::namedButton(this, "BitBtn2", "取消");

    auto* fields = new QFormLayout;
    fields->addRow("操作人员：", Edit1);
    fields->addRow("操作密码：", Edit2);
    fields->addRow("确认密码：", Edit3);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(fields);
    layout->addLayout(ui::buttonRow({BitBtn1, BitBtn2}, ui::Align::Centre));
    layout->setSizeConstraint(QLayout::SetFixedSize);

    ui::FocusNextOnEnter(this);
    ui::FocusFirstInputOnShow(this);
    connect(BitBtn1, &QPushButton::clicked, this, ui::guarded([this] { save(); }));
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject); // Esc rejects as well
}

void TgzrysingleForm::clearBoxes() {
    Edit1->clear();
    Edit2->clear();
    Edit3->clear();
}

void TgzrysingleForm::save() {
    // Name and password are trimmed before the tests, so a box holding just spaces counts as
    // empty, and the trimmed values are the ones stored.
    const QString name = Edit1->text().trimmed();
    const QString pass = Edit2->text().trimmed();
    if (name.isEmpty()) {
        Edit1->setFocus();
        ui::refuse("操作人员不能为空！");
    }
    if (pass.isEmpty()) {
        Edit2->setFocus();
        ui::refuse("操作密码不能为空！");
    }
    if (pass != Edit3->text().trimmed()) {
        Edit2->clear();
        Edit3->clear();
        Edit2->setFocus();
        ui::refuse("两次密码不同,请重新输入！");
    }
    db::Dataset& same = kelbDM().ADOQ_findsamery;
    // The dataset is shared, so it is closed before the new parameter is set. The answer is kept
    // in a variable because the dataset is closed again before the refusal can leave the method.
    same.close();
    same.setParam("czry", name);
    same.open();
    const bool exists = !same.isEmpty();
    same.close();
    if (exists) {
        clearBoxes();
        Edit1->setFocus();
        ui::refuse("该操作人员已存在，请输入其它名称！");
    }
    // If this throws, accept() is not reached and the opener does not see the dialog as accepted.
    operators::addOperator(kelbDM().mainADOC, name, pass);
    accept();
}

} // namespace kelb
