/*
 * Asks whether unsaved changes should be kept and records the answer as a number in Choice. The
 * three buttons all pass through choose(), which stores the number and closes the dialog. The form
 * is built to be shown repeatedly: focus is set anew at each showing, while Choice keeps its last
 * value until someone resets it.
 */
#include "app/shell/bcxw.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QStyle>
#include <QTimer>
#include <QVBoxLayout>

namespace kelb {

TbcxwForm::TbcxwForm(QWidget* parent) : QDialog(parent) {
    setWindowTitle("系统提示");
    setWindowFlags(windowFlags() & ~Qt::WindowContextHelpButtonHint);

    Image1 = new QLabel(this);
    Image1->setObjectName("Image1");
    Image1->setPixmap(style()->standardIcon(QStyle::SP_MessageBoxQuestion).pixmap(32, 32));
    // The blinking picture must not make the text jump.
    QSizePolicy keep = Image1->sizePolicy();
    keep.setRetainSizeWhenHidden(true);
    Image1->setSizePolicy(keep);

    Label1 = new QLabel("所选商品还未保存，是否保存？", this);
    Label1->setObjectName("Label1");

    BitBtn1 = new QPushButton("是", this);
    BitBtn1->setObjectName("BitBtn1");
    BitBtn2 = new QPushButton("否", this);
    BitBtn2->setObjectName("BitBtn2");
    BitBtn3 = new QPushButton("取消", this);
    BitBtn3->setObjectName("BitBtn3");
    // Tab runs from 否 to 取消 to 是, starting at the button that showEvent focuses, although 是 stands
    // first on screen.
    setTabOrder(BitBtn2, BitBtn3);
    setTabOrder(BitBtn3, BitBtn1);

    auto* top = new QHBoxLayout;
    top->addWidget(Image1);
    top->addSpacing(8);
    top->addWidget(Label1, 1);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(BitBtn1);
    buttons->addWidget(BitBtn2);
    buttons->addWidget(BitBtn3);
    buttons->addStretch();
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(top);
    layout->addSpacing(12);
    layout->addLayout(buttons);
    layout->setSizeConstraint(QLayout::SetFixedSize);

    connect(BitBtn1, &QPushButton::clicked, this, [this] { choose(1); });
    connect(BitBtn2, &QPushButton::clicked, this, [this] { choose(2); });
    connect(BitBtn3, &QPushButton::clicked, this, [this] { choose(3); });

    Timer1 = new QTimer(this);
    Timer1->setObjectName("Timer1");
    Timer1->setInterval(600);
    // isHidden() reports the label's own flag, whereas isVisible() would also be false while the
    // whole dialog is closed. The picture is on for 600 ms and off for 600 ms.
    connect(Timer1, &QTimer::timeout, this, [this] { Image1->setHidden(!Image1->isHidden()); });
    Timer1->start();
}

// 取消 is accepted too, so the dialog's result code cannot tell the answers apart; only Choice can.
void TbcxwForm::choose(int choice) {
    Choice = choice;
    accept();
}

void TbcxwForm::showEvent(QShowEvent* event) {
    QDialog::showEvent(event);
    // Set after the base class has handled the event and at each showing, so a button clicked last
    // time does not keep the focus. A stray Enter or space then answers 否.
    BitBtn2->setFocus(Qt::OtherFocusReason);
}

void TbcxwForm::keyPressEvent(QKeyEvent* event) {
    // No cancel button: Esc does not close this dialog.
    if (event->key() == Qt::Key_Escape) {
        // QDialog would reject on Esc, so the key is consumed here and never reaches it.
        event->accept();
        return;
    }
    QDialog::keyPressEvent(event);
}

} // namespace kelb
