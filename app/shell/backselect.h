#pragma once
// Choosing the main window's background picture, with a preview scaled to the main window.
#include <QDialog>
#include <QRect>

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

namespace kelb {

class MainWindowPort;

// Where the preview of a picture of `picture` pixels goes in the 523 × 340 preview area, for a main window of
// `window` pixels (its height less 50 is the picture panel's). A picture larger than the window is fitted
// into 515 × 340 keeping its proportions; a smaller one is placed as on the window, scaled by 340 over the
// window's height, and shrunk (proportions kept) where that would pass the area's edge.
QRect placePreview(const QSize& picture, const QSize& window);

class TBackSelectForm : public QDialog {
    Q_OBJECT
public:
    explicit TBackSelectForm(QWidget* parent = nullptr);

    // The picture last chosen; empty until one is chosen; kept while the program runs.
    QString PictureFile;

    QLineEdit* Edit1; // 图片宽度
    QLineEdit* Edit2; // 图片高度
    QFrame* Panel1;   // the preview area
    QLabel* Image1;   // the preview picture
    QPushButton* BitBtn1;
    QPushButton* BitBtn2;
    QPushButton* BitBtn3;

    void setMainWindow(MainWindowPort* main) { m_main = main; }
    // Shown as it was left: nothing is prepared.
    int prepareAndShow();

private:
    void choose();
    void save();

    MainWindowPort* m_main = nullptr;
};

} // namespace kelb
