#pragma once
// A question for one password: a line of text, a hidden box, 确定 and 取消.
#include <QDialog>
#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;

namespace kelb {

class PasswordQuestion : public QDialog {
    Q_OBJECT
public:
    PasswordQuestion(const QString& caption, const QString& text, QWidget* parent = nullptr);

    QLabel* Label1;
    QLineEdit* Edit1;     // the password, hidden as it is typed
    QPushButton* BitBtn1; // 确定 (also Enter in the box)
    QPushButton* BitBtn2; // 取消 (also Esc)
};

// Shows the question modally: the text typed, or nullopt when it was cancelled.
std::optional<QString> askPassword(const QString& caption, const QString& text, QWidget* parent = nullptr);

} // namespace kelb
