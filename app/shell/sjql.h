#pragma once
// The clearing window: a note on what a clearing removes and keeps, and "开始清理".
#include <QDialog>

class QPlainTextEdit;
class QPushButton;

namespace kelb {

class TsjqlForm : public QDialog {
    Q_OBJECT
public:
    explicit TsjqlForm(QWidget* parent = nullptr);

    QPlainTextEdit* Memo1;
    QPushButton* BitBtn1; // 开始清理

private:
    void runClearing();
};

} // namespace kelb
