/*
 * Paints the icons and the default background in memory with QPainter, so no picture files are
 * read.
 */
#include "app/program/artwork.h"

#include "app/shell/splash.h"

#include <QApplication>
#include <QLinearGradient>
#include <QPainter>

namespace kelb::artwork {

namespace {
// For side 32 the outline spans 1.5 to 30.5, leaving room for the pen, and the glyph is int(18.56)
// = 18 pixels high.
QPixmap tile(QChar glyph, const QColor& colour, int side) {
    QPixmap pm(side, side);
    pm.fill(Qt::transparent);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, 0, side);
    g.setColorAt(0, colour.lighter(135));
    g.setColorAt(1, colour);
    p.setBrush(g);
    p.setPen(QPen(colour.darker(140), 1));
    p.drawRoundedRect(QRectF(1.5, 1.5, side - 3, side - 3), side * 0.22, side * 0.22);
    QFont f = QApplication::font();
    f.setPixelSize(int(side * 0.58));
    f.setBold(true);
    p.setFont(f);
    p.setPen(Qt::white);
    p.drawText(QRect(0, 0, side, side), Qt::AlignCenter, QString(glyph));
    return pm;
}
} // namespace

QIcon entryIcon(QChar glyph, const QColor& colour) {
    QIcon icon;
    // Each size is painted separately, so the glyph is not blurred by scaling.
    for (int side : {16, 32, 48}) icon.addPixmap(tile(glyph, colour, side));
    return icon;
}

QPixmap defaultBackground(const QSize& size) {
    QPixmap pm(size);
    QPainter p(&pm);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient g(0, 0, 0, size.height());
    g.setColorAt(0, QColor(232, 240, 247));
    g.setColorAt(1, QColor(196, 214, 230));
    p.fillRect(pm.rect(), g);
    // Size 1200 × 800 asks for a 600 × 273 picture; centring uses the size actually returned.
    const QPixmap product = productPicture(QSize(size.width() / 2, size.width() * 228 / 1000));
    p.setOpacity(0.9);
    p.drawPixmap((size.width() - product.width()) / 2, (size.height() - product.height()) / 2, product);
    return pm;
}

} // namespace kelb::artwork
