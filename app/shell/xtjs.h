#pragma once
// The introduction of the system's functions.
#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace kelb {

class TxtjsForm : public QDialog {
    Q_OBJECT
public:
    explicit TxtjsForm(QWidget* parent = nullptr);

    QLabel* Label1;
    QPlainTextEdit* Memo1;
    QPushButton* BitBtn1;

    int prepareAndShow();
};

} // namespace kelb
