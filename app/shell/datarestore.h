#pragma once
// The restore: the file box, a file dialog for "*.vqb" backups, and "恢复", which checks the chosen file and
// only then puts it in place of the database.
#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

namespace kelb {

class TrestoreForm : public QDialog {
    Q_OBJECT
public:
    explicit TrestoreForm(QWidget* parent = nullptr);

    // The opener's preparation: the backup folder in the box (the operator still has to choose a file).
    void prepare();

    QLabel* Label1; // heading
    QLineEdit* Edit1;
    QPushButton* BitBtn1; // 恢复
    QPushButton* BitBtn2; // 选择文件
    QPushButton* BitBtn3; // 取消

private:
    void chooseFile();
    void runRestore();
};

} // namespace kelb
