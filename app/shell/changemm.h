#pragma once
// Password change of the signed-in operator.
#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace kelb {

class TchangemmForm : public QDialog {
    Q_OBJECT
public:
    explicit TchangemmForm(QWidget* parent = nullptr);

    // The operator whose password the dialog changes; set by the opener.
    QString OperatorName;

    QLineEdit* Edit1; // old password
    QLineEdit* Edit2; // new password
    QLineEdit* Edit3; // new password again
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;

    // The opener: empties the boxes, takes the signed-in operator, shows the form.
    int prepareAndShow();

private:
    void change();
};

} // namespace kelb
