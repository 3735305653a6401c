#pragma once
// "基本信息": one new value of a pick list (规格型号, 单位 or 付款方式, by ListKind), appended at once.
#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace kelb {

class TspjbxxsForm : public QDialog {
    Q_OBJECT
public:
    explicit TspjbxxsForm(QWidget* parent = nullptr);

    int ListKind = 0; // 1 规格型号, 2 单位, 3 付款方式

    QLabel* Label1;
    QLineEdit* Edit1;
    QPushButton* BitBtn1; // 确定
    QPushButton* BitBtn2; // 取消

private:
    void save();
};

} // namespace kelb
