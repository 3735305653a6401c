#pragma once
// The manual backup: the folder box (default: backup in the program's folder), a folder chooser, and
// "备份", which writes kelb.vqb into the folder.
#include "app/shell/pathform.h"

namespace kelb {

// BitBtn1 "备份", BitBtn2 "选择路径".
class TbackupForm : public PathForm {
    Q_OBJECT
public:
    explicit TbackupForm(QWidget* parent = nullptr);

private:
    void choose() override;
    void run() override;
};

} // namespace kelb
