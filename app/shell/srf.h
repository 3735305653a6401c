#pragma once
// The input-method setting: key Input of section kelb in the INI file beside the program, chosen in the
// input-method dialog and applied at the next start.
#include <QDialog>

class QComboBox;
class QLabel;
class QPushButton;

namespace kelb {

// Empty when the file, the section or the key is missing.
QString readInputMethodSetting();
// False when the file cannot be written.
bool writeInputMethodSetting(const QString& name);

// The value read once at start-up; a change in the dialog takes effect at the next start. Windows built
// when they open pass their Chinese text boxes to applyStartupInputMethod.
void setStartupInputMethod(const QString& name);
const QString& startupInputMethod();
void applyStartupInputMethod(const QList<QWidget*>& boxes);

class TsrfForm : public QDialog {
    Q_OBJECT
public:
    // Lists the input methods the platform offers (possibly none).
    explicit TsrfForm(QWidget* parent = nullptr);

    QComboBox* ComboBox1;
    QLabel* Label1;
    QLabel* Label2;
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;

    int prepareAndShow();

private:
    void save();
};

} // namespace kelb
