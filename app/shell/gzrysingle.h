#pragma once
// The dialog that adds an operator: name, password and its confirmation. "确定" checks them and writes the
// operator with one rights row per guarded function (all off); the dialog is then accepted.
#include <QDialog>

class QLineEdit;
class QPushButton;

namespace kelb {

class TgzrysingleForm : public QDialog {
    Q_OBJECT
public:
    explicit TgzrysingleForm(QWidget* parent = nullptr);

    // Empties the three boxes (the opener does this before each showing).
    void clearBoxes();

    QLineEdit* Edit1; // 操作人员
    QLineEdit* Edit2; // 操作密码
    QLineEdit* Edit3; // 确认密码
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;

private:
    void save();
};

} // namespace kelb
