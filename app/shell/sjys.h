#pragma once
// The compaction window: a note on why and when to compact, and "开始压缩".
#include <QDialog>

class QPlainTextEdit;
class QPushButton;

namespace kelb {

class TsjysForm : public QDialog {
    Q_OBJECT
public:
    explicit TsjysForm(QWidget* parent = nullptr);

    QPlainTextEdit* Memo1;
    QPushButton* BitBtn1; // 开始压缩

private:
    void runCompaction();
};

// A read-only note on the info-tip colour, as the compaction and clearing windows show it.
QPlainTextEdit* maintenanceNote(const QString& text, QWidget* parent);

} // namespace kelb
