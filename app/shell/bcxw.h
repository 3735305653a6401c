#pragma once
// "Save the changes?" with yes, no and cancel. The caller sets Label1, resets Choice and reads it afterwards:
// 1 是, 2 否, 3 取消; 0 when the close box was used.
#include <QDialog>

class QLabel;
class QPushButton;
class QTimer;

namespace kelb {

class TbcxwForm : public QDialog {
    Q_OBJECT
public:
    explicit TbcxwForm(QWidget* parent = nullptr);

    int Choice = 0;

    QLabel* Image1;
    QLabel* Label1;
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;
    QPushButton* BitBtn3;
    QTimer* Timer1;

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void choose(int choice);
};

} // namespace kelb
