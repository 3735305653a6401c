#pragma once
// Save a document as audited or as pending. The caller selects a radio button, resets Choice and reads it
// afterwards: 1 已审核状态, 2 未审核状态; 取消, Esc and the close box leave it unchanged.
#include <QDialog>

class QGroupBox;
class QPushButton;
class QRadioButton;

namespace kelb {

class TbctsForm : public QDialog {
    Q_OBJECT
public:
    explicit TbctsForm(QWidget* parent = nullptr);

    int Choice = 0;

    QGroupBox* GroupBox1;
    QRadioButton* RadioButton1;
    QRadioButton* RadioButton2;
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;
};

} // namespace kelb
