/*
 * Draws the product picture in code and shows it in a frameless start-up window. Positions and
 * font sizes are fractions of the requested size, so the picture scales as a whole. The splash
 * renders it once at construction, and paintEvent only copies the finished pixmap.
 */
#include "app/shell/splash.h"

#include <QApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QScreen>

namespace kelb {

QPixmap productPicture(const QSize& size) {
    QPixmap pm(size);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    const QRectF r(QPointF(0, 0), QSizeF(size));
    QLinearGradient sky(r.topLeft(), r.bottomRight());
    sky.setColorAt(0, QColor(38, 84, 132));
    sky.setColorAt(1, QColor(92, 160, 190));
    // A new pixmap has undefined content; this fill over the whole rectangle gives each pixel a
    // value.
    p.fillRect(r, sky);

    // A row of hills along the bottom, the "ridge" of the product's name.
    QPainterPath hills;
    const double w = r.width(), h = r.height();
    // y grows downwards, so a smaller factor is a higher point. At a height of 228 the ridge
    // starts at about 178 on the left edge and ends at about 155 on the right.
    hills.moveTo(0, h);
    hills.lineTo(0, h * 0.78);
    hills.cubicTo(w * 0.2, h * 0.62, w * 0.35, h * 0.9, w * 0.55, h * 0.72);
    hills.cubicTo(w * 0.72, h * 0.58, w * 0.85, h * 0.8, w, h * 0.68);
    hills.lineTo(w, h);
    hills.closeSubpath();
    p.fillPath(hills, QColor(255, 255, 255, 60));

    // A red cross in a white disc.
    const double d = h * 0.34;
    const QRectF disc(w * 0.06, h * 0.14, d, d);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawEllipse(disc);
    p.setBrush(QColor(200, 40, 50));
    // At a height of 228 the disc is about 77.5 across, the bars 15.5 thick and 46.5 long, which
    // leaves a fifth of the disc free at each end.
    const double arm = d * 0.2;
    p.drawRect(QRectF(disc.center().x() - arm / 2, disc.top() + d * 0.2, arm, d * 0.6));
    p.drawRect(QRectF(disc.left() + d * 0.2, disc.center().y() - arm / 2, d * 0.6, arm));

    p.setPen(Qt::white);
    QFont title = QApplication::font();
    title.setPixelSize(int(h * 0.15));
    title.setBold(true);
    p.setFont(title);
    // The title begins 4% of the width after the disc; taking off 6% in the width leaves a 2%
    // margin at the right edge.
    const QRectF text(disc.right() + w * 0.04, disc.top(), w - disc.right() - w * 0.06, d);
    p.drawText(text, Qt::AlignLeft | Qt::AlignVCenter, QStringLiteral("澄岭门诊收费管理系统"));
    QFont small = QApplication::font();
    small.setPixelSize(int(h * 0.07));
    p.setFont(small);
    p.drawText(QRectF(0, h * 0.56, w - w * 0.05, h * 0.1), Qt::AlignRight | Qt::AlignVCenter,
               QStringLiteral("门诊挂号 · 收费 · 药房管理  4.2版"));
    return pm;
}

TsplashForm::TsplashForm(QWidget* parent)
    : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint), m_picture(productPicture(QSize(500, 228))) {
    setObjectName("splashForm");
    setFixedSize(500, 228);
}

void TsplashForm::showNow() {
    // The move relies on the fixed size set in the constructor to find the top left corner.
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
    show();
    // repaint draws at once instead of queueing a paint event, which would wait until the event
    // loop runs.
    repaint();
    QApplication::processEvents();
}

void TsplashForm::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.drawPixmap(0, 0, m_picture);
}

} // namespace kelb
