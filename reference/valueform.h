#pragma once
// The shape of the dialogs that ask for one value: Label1 and the box Edit1 (Chinese text, so it takes the
// start-up input method), and "确定" BitBtn1 / "取消" BitBtn2 in a row at the right. BitBtn1 runs save().
#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace kelb {

class ValueForm : public QDialog {
    Q_OBJECT
public:
    QLabel* Label1;
    QLineEdit* Edit1;
    QPushButton* BitBtn1; // 确定
    QPushButton* BitBtn2; // 取消

protected:
    ValueForm(const QString& title, const QString& label, int boxWidth, QWidget* parent);

    virtual void save() = 0;
};

} // namespace kelb
