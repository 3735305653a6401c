#include "app/shell/databackup.h"

#include "app/shell/kelbdm.h"
#include "app/shell/maintenance.h"
#include "app/shell/selectdirecory.h"
#include "platform/core/paths.h"
#include "platform/ui/modal.h"
#include "platform/ui/prompt.h"

#include <QDir>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kelb {

QLabel* maintenanceHeading(const QString& text, QWidget* parent) {
    auto* label = new QLabel(text, parent);
    label->setObjectName("Label1");
    QFont font = label->font();
    font.setPointSize(font.pointSize() * 2);
    font.setBold(true);
    label->setFont(font);
    label->setAlignment(Qt::AlignCenter);
    return label;
}

TbackupForm::TbackupForm(QWidget* parent) : QDialog(parent) {
    setObjectName("TbackupForm");
    setWindowTitle("数据备份");
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    Label1 = maintenanceHeading("数据备份", this);
    Edit1 = new QLineEdit(this);
    Edit1->setObjectName("Edit1");
    BitBtn1 = new QPushButton("备份", this);
    BitBtn1->setObjectName("BitBtn1");
    BitBtn2 = new QPushButton("选择路径", this);
    BitBtn2->setObjectName("BitBtn2");
    BitBtn3 = new QPushButton("取消", this);
    BitBtn3->setObjectName("BitBtn3");
    for (QPushButton* b : {BitBtn1, BitBtn2, BitBtn3})
        b->setAutoDefault(false);

    auto* path = new QHBoxLayout;
    path->addWidget(new QLabel("备份路径", this));
    path->addWidget(Edit1, 1);
    path->addWidget(BitBtn2);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn3);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addLayout(path);
    layout->addLayout(buttons);
    setFixedSize(460, 180);

    connect(BitBtn1, &QPushButton::clicked, this, ui::guarded([this] { runBackup(); }));
    connect(BitBtn2, &QPushButton::clicked, this, ui::guarded([this] { chooseFolder(); }));
    connect(BitBtn3, &QPushButton::clicked, this, &QDialog::reject);
}

void TbackupForm::prepare() {
    Edit1->setText(QDir::toNativeSeparators(paths::defaultBackupFolder()));
}

void TbackupForm::chooseFolder() {
    TselctdirectoryForm chooser(this);
    chooser.Target = Edit1;
    ui::showModal(chooser);
}

void TbackupForm::runBackup() {
    try {
        maintenance::backup(kelbDM(), Edit1->text());
    } catch (const maintenance::Error& e) {
        ui::refuse(e.message());
    }
    ui::notice("恭喜，您已经备份数据成功！");
    accept();
}

} // namespace kelb
