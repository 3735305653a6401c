/*
 * Builds the dialog that asks whether a document is saved as audited or unaudited, adding only
 * wording and layout to ChoiceForm, which supplies the radio button members and the button row.
 */
#include "app/shell/bcts.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QRadioButton>
#include <QVBoxLayout>

namespace kelb {

TbctsForm::TbctsForm(QWidget* parent) : ChoiceForm(parent) {
    setWindowTitle("保存提示");

    GroupBox1 = new QGroupBox("设置单据状态", this);
    GroupBox1->setObjectName("GroupBox1");
    // Both radio buttons have the group box as parent, which is what makes them exclude each
    // other; a different parent for one would let both be checked.
    RadioButton1 = new QRadioButton("已审核状态", GroupBox1);
    RadioButton1->setObjectName("RadioButton1");
    RadioButton2 = new QRadioButton("未审核状态", GroupBox1);
    RadioButton2->setObjectName("RadioButton2");
    auto* radios = new QHBoxLayout(GroupBox1);
    radios->addWidget(RadioButton1);
    radios->addWidget(RadioButton2);
    QHBoxLayout* buttons = choiceButtons();

    auto* layout = new QVBoxLayout(this);
    layout->addWidget(GroupBox1);
    layout->addWidget(new QLabel("说明：", this));
    layout->addWidget(new QLabel("1、已审核状态单据保存后，不允许再修改。", this));
    layout->addWidget(new QLabel("2、未审核状态的单据不影响库存量和帐务，允许修改。", this));
    layout->addSpacing(8);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);
}

} // namespace kelb
