#include "app/shell/bcts.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace kelb {

TbctsForm::TbctsForm(QWidget* parent) : QDialog(parent) {
    setWindowTitle("保存提示");
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    GroupBox1 = new QGroupBox("设置单据状态", this);
    GroupBox1->setObjectName("GroupBox1");
    RadioButton1 = new QRadioButton("已审核状态", GroupBox1);
    RadioButton1->setObjectName("RadioButton1");
    RadioButton2 = new QRadioButton("未审核状态", GroupBox1);
    RadioButton2->setObjectName("RadioButton2");
    auto* radios = new QHBoxLayout(GroupBox1);
    radios->addWidget(RadioButton1);
    radios->addWidget(RadioButton2);

    BitBtn1 = new QPushButton("确定", this);
    BitBtn1->setObjectName("BitBtn1");
    BitBtn2 = new QPushButton("取消", this);
    BitBtn2->setObjectName("BitBtn2");
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    buttons->addStretch();

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(GroupBox1);
    layout->addWidget(new QLabel("说明：", this));
    layout->addWidget(new QLabel("1、已审核状态单据保存后，不允许再修改。", this));
    layout->addWidget(new QLabel("2、未审核状态的单据不影响库存量和帐务，允许修改。", this));
    layout->addSpacing(8);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(BitBtn1, &QPushButton::clicked, this, [this] {
        if (RadioButton1->isChecked())
            Choice = 1;
        else if (RadioButton2->isChecked())
            Choice = 2;
        accept();
    });
    // Esc and the close box reject as well.
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
}

} // namespace kelb
