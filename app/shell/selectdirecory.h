#pragma once
// Choosing the backup folder from a tree of the machine's folders. "确定" writes the chosen folder into the
// box the opener named (`Target`) and closes; "取消" closes.
#include <QDialog>

class QGroupBox;
class QLineEdit;
class QPushButton;

namespace kelb {

namespace ui {
class FolderTree;
}

class TselctdirectoryForm : public QDialog {
    Q_OBJECT
public:
    explicit TselctdirectoryForm(QWidget* parent = nullptr);

    // The box that receives the chosen folder; the tree opens at the folder it names.
    QLineEdit* Target = nullptr;

    QGroupBox* GroupBox1;
    ui::FolderTree* ShellTreeView1;
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;

protected:
    void showEvent(QShowEvent* event) override;
};

} // namespace kelb
