#pragma once
// Signing in: the login form, which is the program's main form, and the operator check that the login, the
// shift change and the password change share.
#include "app/shell/session.h"

#include <QDialog>
#include <QStringList>
#include <memory>

class QComboBox;
class QGridLayout;
class QLabel;
class QLineEdit;
class QPushButton;

namespace kelb {

class MainWindowPort;

// Every operator's name in table order (the super user included).
QStringList operatorNames();

enum class OperatorCheck { NoOperator, WrongPassword, Passed };
// Looks the operator up and checks the typed password exactly as typed (a NULL password never passes).
// With `migrate`, an old plain-text password that passes is stored hashed before this returns.
OperatorCheck checkOperator(const QString& operatorName, const QString& typed, bool migrate);

// Stores the hashed form of the password as the operator's password, in one transaction.
void storePassword(const QString& operatorName, const QString& password);

// Refills the list with operatorNames() and selects the first (nothing when there is none).
void fillOperatorList(QComboBox* list);
// The operator list and password box of the login and shift-change forms (`Label1`, `ComboBox1`, `Label2`,
// `Edit1`), laid out in a grid that the caller places.
QGridLayout* buildSignInFields(QWidget* form, const QString& operatorCaption, const QString& passwordCaption,
                               QLabel*& label1, QComboBox*& list, QLabel*& label2, QLineEdit*& password);

// The sign-in check of the login and the shift change (checkOperator, migrating an old plain password).
// An unknown operator clears the list's selection and refuses with "查无此人！"; a wrong password empties
// the password box and refuses with wrongPassword. Returns only when the check passed.
void checkSignIn(const QString& operatorName, QComboBox* list, QLineEdit* password,
                 const QString& wrongPassword);

class TLoginForm : public QDialog {
    Q_OBJECT
public:
    // Fills the operator list from the open database and preselects the first operator.
    explicit TLoginForm(QWidget* parent = nullptr);
    ~TLoginForm() override;

    QString& OperatorName = session().OperatorName;

    QLabel* Label1;
    QLabel* Label2;
    QComboBox* ComboBox1;
    QLineEdit* Edit1;
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;

    void setMainWindow(MainWindowPort* main) { m_main = main; }
    // The splash stays on screen until the first successful sign-in hides and frees it.
    void setSplash(std::unique_ptr<QWidget> splash);
    QWidget* splash() const { return m_splash.get(); }

    // Rows of the expiry list built by the last sign-in (-1 before any).
    int lastExpiryRows() const { return m_expiryRows; }

signals:
    // The form was closed (the connection is closed by then): the program ends.
    void ended();

protected:
    void closeEvent(QCloseEvent* event) override;
    // The operator is preselected: the password box takes the first typing.
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void signIn();

    MainWindowPort* m_main = nullptr;
    std::unique_ptr<QWidget> m_splash;
    int m_expiryRows = -1;
};

} // namespace kelb
