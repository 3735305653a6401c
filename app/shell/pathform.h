#pragma once
// The window shape of the backup and the restore: a heading, the path box `Edit1` with its chooser
// `BitBtn2`, the action `BitBtn1` and "取消" `BitBtn3`.
#include <QDialog>
#include <QString>

class QHBoxLayout;
class QLabel;
class QLineEdit;
class QPushButton;

namespace kelb {

class PathForm : public QDialog {
    Q_OBJECT
public:
    // The opener's preparation: the default backup folder in the box.
    void prepare();

    QLabel* Label1; // heading
    QLineEdit* Edit1;
    QPushButton* BitBtn1; // the action
    QPushButton* BitBtn2; // the chooser
    QPushButton* BitBtn3; // 取消

protected:
    struct Captions {
        const char* name;  // objectName of the form
        QString title;     // window title and heading
        QString pathLabel; // the label before the box
        QString action;    // BitBtn1
        QString chooser;   // BitBtn2
    };
    PathForm(const Captions& captions, QWidget* parent);

    virtual void run() = 0;    // BitBtn1
    virtual void choose() = 0; // BitBtn2
    // Puts a further button of the form in the row, before 取消.
    void addButton(QPushButton* button);

private:
    QHBoxLayout* m_buttons;
};

} // namespace kelb
