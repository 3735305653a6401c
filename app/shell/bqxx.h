#pragma once
// The about box, and the installation texts it and the other information windows show.
#include <QDialog>

class QLabel;
class QPlainTextEdit;
class QPushButton;

namespace kelb {

// An installation text (":/installation/<name>.txt", built into the program), empty when absent.
QString installationText(const QString& name);

class TbqxxForm : public QDialog {
    Q_OBJECT
public:
    explicit TbqxxForm(QWidget* parent = nullptr);

    QLabel* Image1;
    QLabel* Label1; // supplier
    QLabel* Label2; // office address
    QLabel* Label3; // telephone
    QLabel* Label4; // legal notice
    QPlainTextEdit* Memo1; // terms of use
    QLabel* Label5; // web address
    QLabel* Label6; // e-mail addresses
    QLabel* Label7;
    QLabel* Label8;
    QLabel* Label9;
    QPushButton* BitBtn1;

    int prepareAndShow();
};

} // namespace kelb
