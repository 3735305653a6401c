/*
 * Builds the dialog shown when a purchase is paid below the amount due, offering to book the
 * difference as a debt or as a discount; ChoiceForm supplies the radio button members and the
 * button row.
 */
#include "app/shell/cecl.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

namespace kelb {

TceclForm::TceclForm(QWidget* parent) : ChoiceForm(parent) {
    setWindowTitle("差额处理");

    Label1 = new QLabel("采购进货的实付金额小于应付金额，", this);
    Label1->setObjectName("Label1");
    Label2 = new QLabel("请在下面两项中对差额的处理做出选择：", this);
    Label2->setObjectName("Label2");
    // The two options exclude each other because both have the dialog itself as parent; no group
    // box is needed.
    RadioButton1 = new QRadioButton("该单据我方欠款12345.1234元", this);
    RadioButton1->setObjectName("RadioButton1");
    RadioButton2 = new QRadioButton("该单据对我方优惠12345.1234元", this);
    RadioButton2->setObjectName("RadioButton2");
    QHBoxLayout* buttons = choiceButtons();

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(Label1);
    layout->addWidget(Label2);
    layout->addWidget(RadioButton1);
    layout->addWidget(RadioButton2);
    layout->addSpacing(8);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

} // namespace kelb
