#pragma once
// The manual backup: the folder box (default: backup in the program's folder), a folder chooser, and
// "备份", which writes kelb.vqb into the folder.
#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace kelb {

class TbackupForm : public QDialog {
    Q_OBJECT
public:
    explicit TbackupForm(QWidget* parent = nullptr);

    // The opener's preparation: the default backup folder in the box.
    void prepare();

    QLabel* Label1; // heading
    QLineEdit* Edit1;
    QPushButton* BitBtn1; // 备份
    QPushButton* BitBtn2; // 选择路径
    QPushButton* BitBtn3; // 取消

private:
    void chooseFolder();
    void runBackup();
};

// A large heading of the maintenance forms.
QLabel* maintenanceHeading(const QString& text, QWidget* parent);

} // namespace kelb
