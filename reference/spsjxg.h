#pragma once
// "修改售价": the name and the price of one named sale price, written into the current row of the list.
#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace kelb::ui {
class CurrencyEdit;
}

namespace kelb {

class TspsjxgForm : public QDialog {
    Q_OBJECT
public:
    explicit TspsjxgForm(QWidget* parent = nullptr);

    QLabel* Label1;
    QLineEdit* Edit1; // 名称
    QLabel* Label2;
    ui::CurrencyEdit* CurrencyEdit1; // 售价
    QPushButton* BitBtn1;            // 确定
    QPushButton* BitBtn2;            // 退出

private:
    void save();
};

} // namespace kelb
