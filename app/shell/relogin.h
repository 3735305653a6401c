#pragma once
// Shift change: another operator signs in without restarting the program.
#include <QDialog>

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace kelb {

class MainWindowPort;

class TreloginForm : public QDialog {
    Q_OBJECT
public:
    explicit TreloginForm(QWidget* parent = nullptr);

    QLabel* Label1;
    QLabel* Label2;
    QComboBox* ComboBox1;
    QLineEdit* Edit1;
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;

    void setMainWindow(MainWindowPort* main) { m_main = main; }
    // The opener: refills the operator list, selects the first, empties the password box, shows the form.
    int prepareAndShow();

private:
    void changeShift();

    MainWindowPort* m_main = nullptr;
};

} // namespace kelb
