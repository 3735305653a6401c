/*
 * Edits the organisation's row in the database. prepareAndShow loads it into the five boxes and
 * runs the form; save trims the boxes, updates the row in a transaction, and then passes the new
 * name to the session and the main window. That order keeps both on the old name when the update
 * throws. setMainWindow has to be called before saving if the main window is to follow; without it
 * that step is skipped.
 */
#include "app/shell/userinfo.h"

#include "app/shell/kelbdm.h"
#include "app/shell/mainport.h"
#include "platform/ui/focus.h"
#include "platform/ui/buttons.h"
#include "platform/ui/keys.h"
#include "platform/ui/modal.h"
#include "platform/ui/prompt.h"

#include <QFormLayout>
#include <QGroupBox>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kelb {

TuserinfoForm::TuserinfoForm(QWidget* parent) : QDialog(parent) {
    setObjectName("userinfoForm");
    setWindowTitle(QStringLiteral("用户信息设置"));
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    GroupBox1 = new QGroupBox(QStringLiteral("用户信息"), this);
    GroupBox1->setObjectName("GroupBox1");
    // The boxes are children of GroupBox1, so the group box must exist before the first call.
    auto box = [this](const char* name) {
        auto* e = new QLineEdit(GroupBox1);
        e->setObjectName(name);
        e->setMinimumWidth(300);
        return e;
    };
    Edit1 = box("Edit1");
    Edit2 = box("Edit2");
    Edit3 = box("Edit3");
    Edit4 = box("Edit4");
    Edit5 = box("Edit5");
    auto* fields = new QFormLayout(GroupBox1);
    fields->addRow(QStringLiteral("用户名称："), Edit1);
    fields->addRow(QStringLiteral("联系电话："), Edit2);
    fields->addRow(QStringLiteral("电子邮箱："), Edit3);
    fields->addRow(QStringLiteral("用户网址："), Edit4);
    fields->addRow(QStringLiteral("联系地址："), Edit5);

    BitBtn1 = ui::namedButton(this, "BitBtn1", QStringLiteral("确定"));
    BitBtn2 = ui::namedButton(this, "BitBtn2", QStringLiteral("取消"));
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(GroupBox1);
    layout->addLayout(ui::buttonRow({BitBtn1, BitBtn2}));
    layout->setSizeConstraint(QLayout::SetFixedSize);

    ui::FocusNextOnEnter(this);
    ui::FocusFirstInputOnShow(this);
    connect(BitBtn1, &QPushButton::clicked, this, ui::guarded([this] { save(); }));
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
}

int TuserinfoForm::prepareAndShow() {
    db::Dataset& list = kelbDM().ADODS_list;
    // The dataset belongs to the data module and not to this form, so it is closed before the new
    // statement is set and again once the values are copied; nothing stays open while the form is
    // shown.
    list.close();
    list.setSql(QStringLiteral("select * from [用户信息]"));
    list.open();
    // An empty table gives five empty boxes, since there is no row to read fields from.
    const bool has = !list.isEmpty();
    Edit1->setText(has ? list.text("用户名称") : QString());
    Edit2->setText(has ? list.text("联系电话") : QString());
    Edit3->setText(has ? list.text("电子邮箱") : QString());
    // The column is 公司网址 although the label beside this box reads 用户网址; save writes to the same
    // column.
    Edit4->setText(has ? list.text("公司网址") : QString());
    Edit5->setText(has ? list.text("联系地址") : QString());
    list.close();
    Edit1->setFocus();
    return ui::showModal(*this);
}

void TuserinfoForm::save() {
    // Trimming comes before the test, so a name made of blanks counts as empty.
    const QString name = Edit1->text().trimmed();
    if (name.isEmpty()) {
        Edit1->setFocus();
        ui::refuse(QStringLiteral("用户名称不能为空！"), ui::Icon::Exclamation);
    }
    db::Connection& conn = kelbDM().mainADOC;
    conn.transaction([&] {
        // The table holds exactly one row, so the statement has no condition.
        conn.exec(QStringLiteral("update [用户信息] set [用户名称]=:yhmc,[联系电话]=:lxdh,[电子邮箱]=:dzyx,"
                                 "[公司网址]=:gswz,[联系地址]=:lxdz"),
                  {{"yhmc", name},
                   {"lxdh", Edit2->text().trimmed()},
                   {"dzyx", Edit3->text().trimmed()},
                   {"gswz", Edit4->text().trimmed()},
                   {"lxdz", Edit5->text().trimmed()}});
    });
    // OrgName is a reference to the session's field, so this assignment changes the name for all
    // readers of the session.
    OrgName = name;
    if (m_main) m_main->showOrganisation(OrgName);
    accept();
}

} // namespace kelb
