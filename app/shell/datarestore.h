#pragma once
// The restore: the file box, a file dialog for "*.vqb" backups, and "恢复", which checks the chosen file and
// only then puts it in place of the database. A backup made by another installation is taken once the
// operator gives that installation's database password.
#include "app/shell/pathform.h"

namespace kelb {

// BitBtn1 "恢复", BitBtn2 "选择文件". The opener's preparation puts the backup folder in the box; the
// operator still has to choose a file.
class TrestoreForm : public PathForm {
    Q_OBJECT
public:
    explicit TrestoreForm(QWidget* parent = nullptr);

private:
    void choose() override;
    void run() override;
};

} // namespace kelb
