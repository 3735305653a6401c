#pragma once
// The organisation that uses the program: its name, contact data, and the table 用户信息 behind them.
#include "app/shell/session.h"

#include <QDialog>

class QGroupBox;
class QLineEdit;
class QPushButton;

namespace kelb {

class MainWindowPort;

class TuserinfoForm : public QDialog {
    Q_OBJECT
public:
    explicit TuserinfoForm(QWidget* parent = nullptr);

    QString& OrgName = session().OrgName;

    QGroupBox* GroupBox1;
    QLineEdit* Edit1; // 用户名称
    QLineEdit* Edit2; // 联系电话
    QLineEdit* Edit3; // 电子邮箱
    QLineEdit* Edit4; // 公司网址
    QLineEdit* Edit5; // 联系地址
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;

    void setMainWindow(MainWindowPort* main) { m_main = main; }
    // The opener: fills the boxes from 用户信息 and shows the form.
    int prepareAndShow();

private:
    void save();

    MainWindowPort* m_main = nullptr;
};

} // namespace kelb
