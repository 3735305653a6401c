#pragma once
// The manual backup: the folder box (default: backup in the program's folder), a folder chooser, and
// "备份", which writes kelb.vqb into the folder. For 超级用户 also "数据库密码", which shows the database
// password that opens every backup, once his own password has been typed again.
#include "app/shell/pathform.h"

namespace kelb {

// BitBtn1 "备份", BitBtn2 "选择路径", BitBtn4 "数据库密码" (shown to 超级用户 only).
class TbackupForm : public PathForm {
    Q_OBJECT
public:
    explicit TbackupForm(QWidget* parent = nullptr);

    QPushButton* BitBtn4;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void choose() override;
    void run() override;
    void showDatabaseKey();
};

} // namespace kelb
