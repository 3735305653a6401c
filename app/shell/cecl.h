#pragma once
// How to treat a payment difference: as debt or as discount. The caller sets Label1 and the radio captions,
// resets Choice and reads it afterwards: 1 debt (RadioButton1), 2 discount (RadioButton2); 取消, Esc and the
// close box leave it unchanged.
#include <QDialog>

class QLabel;
class QPushButton;
class QRadioButton;

namespace kelb {

class TceclForm : public QDialog {
    Q_OBJECT
public:
    explicit TceclForm(QWidget* parent = nullptr);

    int Choice = 0;

    QLabel* Label1;
    QLabel* Label2;
    QRadioButton* RadioButton1;
    QRadioButton* RadioButton2;
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;
};

} // namespace kelb
