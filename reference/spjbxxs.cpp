#include "reference/spjbxxs.h"

#include "app/shell/srf.h"
#include "platform/db/dataset.h"
#include "platform/ui/keys.h"
#include "platform/ui/prompt.h"
#include "reference/spjbxx.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kelb {

TspjbxxsForm::TspjbxxsForm(QWidget* parent) : QDialog(parent) {
    setWindowTitle("基本信息");
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    Label1 = new QLabel(this);
    Label1->setObjectName("Label1");
    Edit1 = new QLineEdit(this);
    applyStartupInputMethod({Edit1});
    Edit1->setObjectName("Edit1");
    Edit1->setMinimumWidth(180);
    BitBtn1 = new QPushButton("确定", this);
    BitBtn1->setObjectName("BitBtn1");
    BitBtn1->setAutoDefault(false);
    BitBtn2 = new QPushButton("取消", this);
    BitBtn2->setObjectName("BitBtn2");
    BitBtn2->setAutoDefault(false);

    auto* row = new QHBoxLayout;
    row->addWidget(Label1);
    row->addWidget(Edit1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(row);
    layout->addLayout(buttons);

    ui::FocusNextOnEnter(this);
    connect(BitBtn1, &QPushButton::clicked, this, ui::guarded([this] { save(); }));
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
}

void TspjbxxsForm::save() {
    const QString value = Edit1->text().trimmed();
    if (value.isEmpty()) {
        Edit1->setFocus();
        ui::refuse("项目名称不能为空！");
    }
    db::Dataset& list = reference::pickListDataset(ListKind);
    list.append();
    list.setValue(reference::pickListColumn(ListKind), value);
    try {
        list.post();
    } catch (...) {
        list.cancel();
        throw;
    }
    // Read the row back with the key the database gave it, so that "删除" can find it.
    list.requery();
    list.last();
    accept();
}

} // namespace kelb
