#include "app/shell/cecl.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

namespace kelb {

TceclForm::TceclForm(QWidget* parent) : QDialog(parent) {
    setWindowTitle("差额处理");
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    Label1 = new QLabel("采购进货的实付金额小于应付金额，", this);
    Label1->setObjectName("Label1");
    Label2 = new QLabel("请在下面两项中对差额的处理做出选择：", this);
    Label2->setObjectName("Label2");
    RadioButton1 = new QRadioButton("该单据我方欠款12345.1234元", this);
    RadioButton1->setObjectName("RadioButton1");
    RadioButton2 = new QRadioButton("该单据对我方优惠12345.1234元", this);
    RadioButton2->setObjectName("RadioButton2");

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
    layout->addWidget(Label1);
    layout->addWidget(Label2);
    layout->addWidget(RadioButton1);
    layout->addWidget(RadioButton2);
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
