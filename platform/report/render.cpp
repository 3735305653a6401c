/*
 * Draws laid-out pages on any paint device, scaling millimetres to device pixels by a single
 * factor. renderPage does the drawing; renderPageImage gives it an image, while printReport and
 * writePdf set up their device's paper and share paintPages for the run of pages. Font sizes are
 * set in pixels from that same factor, so text and boxes scale together on screen, printer and
 * PDF.
 */
#include "platform/report/render.h"

#include <QFontMetricsF>
#include <QPageLayout>
#include <QPainter>
#include <QPdfWriter>
#include <QPrinter>
#include <cmath>
#include <functional>

namespace kelb::report {

namespace {

constexpr double kMmPerPoint = 25.4 / 72.0;

// The page size is given upright with the orientation apart, so 297 × 210 mm becomes 210 × 297 mm
// in landscape. ExactMatch keeps a custom size from being taken for a similar standard one. There
// are no margins, because item positions already count from the paper's corner.
QPageLayout pageLayout(const PageSetup& setup) {
    const QSizeF s = setup.size;
    const bool landscape = s.width() > s.height();
    const QSizeF portrait = landscape ? s.transposed() : s;
    return QPageLayout(QPageSize(portrait, QPageSize::Millimeter, QString(), QPageSize::ExactMatch),
                       landscape ? QPageLayout::Landscape : QPageLayout::Portrait, QMarginsF(0, 0, 0, 0),
                       QPageLayout::Millimeter);
}

QRectF toDevice(const QRectF& mm, double dpm) {
    return QRectF(mm.x() * dpm, mm.y() * dpm, mm.width() * dpm, mm.height() * dpm);
}

QPen pen(double widthMm, double dpm) {
    QPen p(Qt::black);
    // At least one pixel wide: 0.2 mm at 96 dpi is about 0.76 pixels and is raised to 1, while at
    // 600 dpi it is about 4.7.
    p.setWidthF(std::max(1.0, widthMm * dpm));
    p.setCapStyle(Qt::FlatCap);
    return p;
}

int textFlags(const PageItem& item) {
    int flags = Qt::TextSingleLine;
    switch (item.align) {
    case Align::Left:
        flags |= Qt::AlignLeft;
        break;
    case Align::Center:
        flags |= Qt::AlignHCenter;
        break;
    case Align::Right:
        flags |= Qt::AlignRight;
        break;
    }
    switch (item.valign) {
    case VAlign::Top:
        flags |= Qt::AlignTop;
        break;
    case VAlign::Center:
        flags |= Qt::AlignVCenter;
        break;
    case VAlign::Bottom:
        flags |= Qt::AlignBottom;
        break;
    }
    return flags;
}

void drawFrame(QPainter& p, const PageItem& item, const QRectF& r, double dpm) {
    p.setPen(pen(item.penMm, dpm));
    if (item.frame.top) p.drawLine(r.topLeft(), r.topRight());
    if (item.frame.bottom) p.drawLine(r.bottomLeft(), r.bottomRight());
    if (item.frame.left) p.drawLine(r.topLeft(), r.bottomLeft());
    if (item.frame.right) p.drawLine(r.topRight(), r.bottomRight());
}

// Paints the pages with indexes [from, to). The painter has to be active before newPage is called.
bool paintPages(QPaintDevice& device, const LaidOutReport& report, int from, int to,
                const std::function<bool()>& newPage) {
    QPainter painter;
    if (!painter.begin(&device)) return false;
    const double dpm = device.logicalDpiX() / 25.4;
    for (int i = from; i < to; ++i) {
        // The device starts with its first page open, so a new one is asked for only between
        // pages; asking before the first would leave a blank sheet.
        if (i > from && !newPage()) return false;
        renderPage(painter, report.pages[i], dpm);
    }
    return painter.end();
}

} // namespace

const QStringList& fallbackFamilies() {
    static const QStringList families{QStringLiteral("Noto Serif CJK SC"), QStringLiteral("Noto Sans CJK SC"),
                                      QStringLiteral("Source Han Serif SC"),
                                      QStringLiteral("WenQuanYi Micro Hei"),
                                      QStringLiteral("AR PL UMing CN")};
    return families;
}

QFont deviceFont(const Font& font, double dotsPerMm) {
    QFont f;
    QStringList families;
    if (!font.family.isEmpty()) families << font.family;
    families << fallbackFamilies();
    f.setFamilies(families);
    // Pixels make the size independent of the device's own resolution setting. 10 pt at 600 dpi
    // gives 83 pixels, at 96 dpi 13. Qt does not accept a pixel size of zero, hence the lower
    // limit.
    f.setPixelSize(std::max(1, int(std::lround(font.pointSize * kMmPerPoint * dotsPerMm))));
    f.setBold(font.bold);
    f.setItalic(font.italic);
    return f;
}

// Steps down one pixel at a time and stops at one pixel, even if the text is still too wide then.
QFont fittedFont(const Font& font, const QString& text, double width, double dotsPerMm) {
    QFont f = deviceFont(font, dotsPerMm);
    // Whole pixels round the size: the layout's fit may still be a pixel too wide at a screen's resolution.
    for (int size = f.pixelSize(); size > 1 && QFontMetricsF(f).horizontalAdvance(text) > width; --size)
        f.setPixelSize(size - 1);
    return f;
}

void renderPage(QPainter& p, const Page& page, double dpm) {
    p.save();
    for (const PageItem& item : page.items) {
        const QRectF r = toDevice(item.rect, dpm);
        switch (item.kind) {
        case ItemKind::Text:
            if (item.frame.any()) drawFrame(p, item, r, dpm);
            if (!item.text.isEmpty()) {
                // Drawing a frame or an earlier item leaves its own pen behind, so text sets the
                // pen again.
                p.setPen(Qt::black);
                const double inset = item.frame.any() ? kTextInsetMm * dpm : 0;
                // The same inset as in PageItem::textRoomMm(), so that the width the layout fitted
                // to is the width drawn in.
                const QRectF box = r.adjusted(inset, 0, -inset, 0);
                p.setFont(item.figure ? fittedFont(item.font, item.text, box.width(), dpm)
                                      : deviceFont(item.font, dpm));
                // Other text longer than its cell ends in "…" rather than being cut off mid-character.
                const QString text =
                    item.figure ? item.text
                                : QFontMetricsF(p.font()).elidedText(item.text, Qt::ElideRight, box.width());
                p.drawText(box, textFlags(item), text);
            }
            break;
        case ItemKind::Line:
            p.setPen(pen(item.penMm, dpm));
            // The line is the rectangle's diagonal: a height of zero makes it horizontal, a width
            // of zero vertical.
            p.drawLine(r.topLeft(), r.bottomRight());
            break;
        case ItemKind::Shape:
            p.setPen(pen(item.penMm, dpm));
            // Without a fill the shape leaves the items drawn before it visible.
            p.setBrush(Qt::NoBrush);
            p.drawRect(r);
            break;
        case ItemKind::Picture:
            // The picture is stretched to the whole rectangle, and its frame is drawn afterwards
            // so that it stays on top.
            if (!item.picture.isNull()) p.drawImage(r, item.picture);
            if (item.frame.any()) drawFrame(p, item, r, dpm);
            break;
        }
    }
    p.restore();
}

QImage renderPageImage(const LaidOutReport& report, int pageIndex, double dotsPerMm) {
    const QSizeF px = report.page.size * dotsPerMm;
    // Rounded up so that no part of a pixel is lost at the edge, and never empty: 793.8 pixels
    // become 794.
    QImage image(std::max(1, int(std::ceil(px.width()))), std::max(1, int(std::ceil(px.height()))),
                 QImage::Format_RGB32);
    image.fill(Qt::white);
    // A page index out of range gives blank paper.
    if (pageIndex < 0 || pageIndex >= report.pageCount()) return image;
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);
    renderPage(p, report.pages[pageIndex], dotsPerMm);
    return image;
}

bool printReport(QPrinter& printer, const LaidOutReport& report) {
    printer.setDocName(
        report.documentName); // the print queue names the job (and a PDF printer its file) by it
    if (report.pages.empty()) return true;
    printer.setFullPage(true);
    if (!printer.setPageLayout(pageLayout(report.page))) return false;
    int from = 0, to = report.pageCount();
    // The range is 1-based and is cut to the pages there are: 4 to 9 of 5 pages gives indexes [3,
    // 5), pages 4 and 5. A start beyond the end prints the last page, and an end before the start
    // prints one page. A start of 0 prints everything.
    if (printer.printRange() == QPrinter::PageRange && printer.fromPage() > 0) {
        from = std::min(printer.fromPage(), to) - 1;
        to = std::min(std::max(printer.toPage(), printer.fromPage()), to);
    }
    return paintPages(printer, report, from, to, [&] { return printer.newPage(); });
}

bool writePdf(const QString& path, const LaidOutReport& report) {
    QPdfWriter writer(path);
    // Set before painting begins, since the first page takes its size from the layout in force
    // then.
    writer.setPageLayout(pageLayout(report.page));
    writer.setCreator(QStringLiteral("kelb"));
    writer.setTitle(report.documentName);
    return paintPages(writer, report, 0, report.pageCount(), [&] { return writer.newPage(); });
}

} // namespace kelb::report
