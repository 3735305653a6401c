/*
 * Gives two-way question dialogs their shared button row and turns the checked radio button into
 * Choice. A derived form creates the radio buttons and then calls choiceButtons() to place the row
 * in its layout.
 */
#include "app/shell/choiceform.h"

#include "platform/ui/buttons.h"

#include <QHBoxLayout>
#include <QPushButton>
#include <QRadioButton>

namespace kelb {

ChoiceForm::ChoiceForm(QWidget* parent) : QDialog(parent) {
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);
}

QHBoxLayout* ChoiceForm::choiceButtons() {
    // Qt's auto-default buttons: Enter answers with 确定.
    BitBtn1 = new QPushButton("确定", this);
    BitBtn1->setObjectName("BitBtn1");
    BitBtn2 = new QPushButton("取消", this);
    BitBtn2->setObjectName("BitBtn2");

    // The radio buttons are read at the click, so both must exist by then. With neither checked
    // the dialog is still accepted and Choice keeps the caller's value.
    connect(BitBtn1, &QPushButton::clicked, this, [this] {
        if (RadioButton1->isChecked())
            Choice = 1;
        else if (RadioButton2->isChecked())
            Choice = 2;
        accept();
    });
    // Esc and the close box reject as well.
    connect(BitBtn2, &QPushButton::clicked, this, &QDialog::reject);
    return ui::buttonRow({BitBtn1, BitBtn2}, ui::Align::Centre);
}

} // namespace kelb
