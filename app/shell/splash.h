#pragma once
// The splash window shown while the program starts, and the product picture it shows.
#include <QPixmap>
#include <QWidget>

namespace kelb {

// The product picture of the installation, drawn at the given size (the splash and the about box show it).
QPixmap productPicture(const QSize& size);

class TsplashForm : public QWidget {
    Q_OBJECT
public:
    explicit TsplashForm(QWidget* parent = nullptr);
    // Shows the window centred on the screen and paints it at once, before start-up goes on.
    void showNow();

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    QPixmap m_picture;
};

} // namespace kelb
