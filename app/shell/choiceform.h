#pragma once
// A question answered with one of two radio buttons. The caller selects a radio button, resets Choice and
// reads it afterwards: "确定" sets 1 (RadioButton1) or 2 (RadioButton2), or leaves it when neither is
// checked; "取消", Esc and the close box leave it unchanged.
#include <QDialog>

class QHBoxLayout;
class QPushButton;
class QRadioButton;

namespace kelb {

class ChoiceForm : public QDialog {
    Q_OBJECT
public:
    int Choice = 0;

    QRadioButton* RadioButton1 = nullptr;
    QRadioButton* RadioButton2 = nullptr;
    QPushButton* BitBtn1; // 确定
    QPushButton* BitBtn2; // 取消

protected:
    explicit ChoiceForm(QWidget* parent);

    // Makes "确定" and "取消" in a centred row; called after the radio buttons, so the tab order runs from
    // them to the buttons.
    QHBoxLayout* choiceButtons();
};

} // namespace kelb
