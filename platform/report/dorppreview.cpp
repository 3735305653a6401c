/*
 * Shows a laid-out report one page at a time in a window of its own and prints it. Page buttons,
 * zoom controls and a new report each change the window's state and end in refresh(), which gives
 * the page view a pointer into the stored report and rewrites the page label. The set-up dialog
 * edits a printer that the window keeps, and printing copies those settings to a fresh one. Page
 * numbers count from 1, with 0 standing for a report without pages.
 */
#include "platform/report/dorppreview.h"

#include "platform/ui/keyroad.h"

#include "platform/report/render.h"
#include "platform/ui/modal.h"
#include "platform/ui/prompt.h"

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QLabel>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QStyle>
#include <QToolBar>
#include <QToolButton>
#include <cmath>

namespace kelb::report {

namespace {
// Shared by the page view's border and the scroll area around it, so the two join without a
// visible edge.
const QColor kBackground(0, 128, 0);
}

// The shown page at the current zoom, with a green border around the paper.
class PageView : public QWidget {
public:
    // In pixels at every zoom; fitZoom() takes it off twice before it works out the scale.
    static constexpr int kGap = 10;

    explicit PageView(QWidget* parent = nullptr) : QWidget(parent) {
        setObjectName(QStringLiteral("pageView"));
    }

    // The page is borrowed, not copied: it must stay alive until the next call replaces it. A4 at
    // 96 dpi and 100 % gives a paper of 794 x 1123 pixels, and with the border a widget of 814 x
    // 1143. The fixed size is what makes the scroll area show its bars when the page is larger
    // than the viewport.
    void showPage(const Page* page, const QSizeF& paperMm, double dotsPerMm) {
        m_page = page;
        m_dpm = dotsPerMm;
        m_paper = QSize(int(std::lround(paperMm.width() * dotsPerMm)),
                        int(std::lround(paperMm.height() * dotsPerMm)));
        setFixedSize(m_paper + QSize(2 * kGap, 2 * kGap));
        update();
    }
    QRect paperRect() const { return QRect(QPoint(kGap, kGap), m_paper); }

protected:
    void paintEvent(QPaintEvent*) override {
        QPainter p(this);
        p.fillRect(rect(), kBackground);
        // With no page only the green ground is painted, without a sheet of paper.
        if (!m_page) return;
        p.fillRect(paperRect(), Qt::white);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::TextAntialiasing);
        // Keeps elements that reach past the paper from painting over the border. It is set before
        // the translation because paperRect() is in widget coordinates.
        p.setClipRect(paperRect());
        p.translate(kGap, kGap);
        renderPage(p, *m_page, m_dpm);
    }

private:
    const Page* m_page = nullptr;
    double m_dpm = 1;
    QSize m_paper;
};

// Builds the toolbar from left to right, then the page area. The label, slider and view must all
// exist before the closing setZoom(), which uses them.
TDorpPreview::TDorpPreview(QWidget* parent)
    : QMainWindow(parent), m_printer(std::make_unique<QPrinter>(QPrinter::HighResolution)) {
    setObjectName(QStringLiteral("DorpPreview"));
    // The window deletes itself on closing, so it has to be created with new.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QStringLiteral("打印预览"));
    // May be maximised and closed, not minimised.
    setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMaximizeButtonHint | Qt::WindowCloseButtonHint);
    setWindowState(Qt::WindowMaximized);

    m_bar = addToolBar(QStringLiteral("preview"));
    QToolBar* bar = m_bar;
    bar->setObjectName(QStringLiteral("toolBar"));
    bar->setMovable(false);
    bar->setFloatable(false);
    QStyle* s = style();
    // The icon theme's pictures where the desktop has them; Qt's own otherwise.
    auto icon = [s](const char* themeName, QStyle::StandardPixmap fallback) {
        return QIcon::fromTheme(QString::fromLatin1(themeName), s->standardIcon(fallback));
    };
    addButton(QStringLiteral("fitHeightButton"), QStringLiteral("按页面高度显示"),
              icon("zoom-fit-best", QStyle::SP_ToolBarVerticalExtensionButton),
              [this] { zoomToPageHeight(); });
    addButton(QStringLiteral("fitWidthButton"), QStringLiteral("按页面宽度显示"),
              icon("view-fullscreen", QStyle::SP_ToolBarHorizontalExtensionButton),
              [this] { zoomToPageWidth(); });
    addButton(QStringLiteral("actualSizeButton"), QStringLiteral("按实际大小显示"),
              icon("zoom-original", QStyle::SP_TitleBarNormalButton), [this] { zoomToActualSize(); });
    m_slider = new QSlider(Qt::Horizontal, bar);
    m_slider->setObjectName(QStringLiteral("zoomSlider"));
    m_slider->setToolTip(QStringLiteral("任意比例调节"));
    // One step is two percent of zoom, so the slider spans 0 to 200 %; applyZoom() raises values
    // that are too small.
    m_slider->setRange(0, 100);
    m_slider->setFixedWidth(140);
    // Gives position 33, a starting zoom of 66 %. Nothing is connected yet, so this does not reach
    // applyZoom() before the view exists.
    m_slider->setValue(m_slider->maximum() / 3);
    bar->addWidget(m_slider);
    bar->addSeparator();
    addButton(QStringLiteral("firstPageButton"), QStringLiteral("第一页"),
              icon("go-first", QStyle::SP_MediaSkipBackward), [this] { firstPage(); });
    addButton(QStringLiteral("priorPageButton"), QStringLiteral("前一页"),
              icon("go-previous", QStyle::SP_ArrowLeft), [this] { priorPage(); });
    m_pageLabel = new QLabel(bar);
    m_pageLabel->setObjectName(QStringLiteral("pageLabel"));
    m_pageLabel->setAlignment(Qt::AlignCenter);
    m_pageLabel->setMinimumWidth(70);
    bar->addWidget(m_pageLabel);
    addButton(QStringLiteral("nextPageButton"), QStringLiteral("后一页"),
              icon("go-next", QStyle::SP_ArrowRight), [this] { nextPage(); });
    addButton(QStringLiteral("lastPageButton"), QStringLiteral("最后一页"),
              icon("go-last", QStyle::SP_MediaSkipForward), [this] { lastPage(); });
    bar->addSeparator();
    addButton(QStringLiteral("printerSetupButton"), QStringLiteral("打印机和页面设置"),
              icon("document-page-setup", QStyle::SP_FileDialogDetailedView), [this] { printerSetup(); });
    addButton(QStringLiteral("printButton"), QStringLiteral("打印"),
              icon("document-print", QStyle::SP_FileDialogStart), [this] { print(); });
    bar->addSeparator();
    addButton(QStringLiteral("closeButton"), QStringLiteral("关闭"),
              icon("window-close", QStyle::SP_DialogCloseButton), [this] { close(); });

    // Esc leaves the preview as "关闭" does.
    ui::EscapePresses(this, findChild<QToolButton*>(QStringLiteral("closeButton")));

    m_area = new QScrollArea(this);
    m_area->setObjectName(QStringLiteral("previewArea"));
    m_area->setAlignment(Qt::AlignCenter);
    // A style sheet of its own, so that the program's style sheet (which paints window backgrounds) leaves
    // the ground green.
    m_area->setStyleSheet(
        QStringLiteral("QScrollArea#previewArea { background: %1; }").arg(kBackground.name()));
    // Created without a parent because setWidget() hands it to the scroll area, which then owns
    // it.
    m_view = new PageView;
    m_area->setWidget(m_view);
    setCentralWidget(m_area);

    // The slider is already where the user put it, so applyZoom() is told not to move it.
    connect(m_slider, &QSlider::valueChanged, this,
            [this](int position) { applyZoom(2.0 * position, false); });
    setZoom(2.0 * m_slider->value());
}

// Defined where QPrinter is a complete type, which the unique_ptr needs to delete it.
TDorpPreview::~TDorpPreview() = default;

// Appends to m_bar, so the order of the calls is the order on the toolbar. The object name also
// serves lookups, as for the close button that Esc presses.
void TDorpPreview::addButton(const QString& objectName, const QString& hint, const QIcon& icon,
                             std::function<void()> action) {
    auto* button = new QToolButton(this);
    button->setObjectName(objectName);
    button->setToolTip(hint);
    button->setText(hint);
    button->setIcon(icon);
    m_bar->addWidget(button);
    connect(button, &QToolButton::clicked, this, ui::guarded(std::move(action)));
}

// Replaces the report and goes to its first page, keeping the zoom. The view still points at a
// page of the old report after the move, so refresh() has to run before control returns to the
// event loop.
void TDorpPreview::setReport(LaidOutReport report) {
    m_report = std::move(report);
    m_printer->setDocName(m_report.documentName); // the set-up dialog offers a PDF file named after it
    m_page = m_report.pages.empty() ? 0 : 1;
    refresh();
}

void TDorpPreview::setZoom(double percent) {
    applyZoom(percent, true);
}

// Every zoom change passes through here. The lower limit is applied to the zoom itself, while the
// upper end of the slider limits only the slider: at 250 % it stands at its maximum and the page
// is still drawn at 250 %.
void TDorpPreview::applyZoom(double percent, bool moveSlider) {
    m_zoom = std::max(kMinimumZoom, percent);
    if (moveSlider) {
        // The slider shows every zoom, also one a fit button chose, without setting it again.
        const QSignalBlocker quiet(m_slider);
        // Rounding is why the signal must stay blocked: a fitted zoom of 87 % puts the slider at
        // 44, and its signal would turn the zoom into 88 %.
        m_slider->setValue(int(std::lround(m_zoom / 2)));
    }
    refresh();
}

void TDorpPreview::refresh() {
    // Pixels per millimetre: at 96 dpi about 3.78 for 100 % and 2.49 for 66 %.
    const double dpm = logicalDpiX() / 25.4 * m_zoom / 100.0;
    // An empty report passes null and the label reads "0 / 0".
    m_view->showPage(m_page > 0 ? &m_report.pages[m_page - 1] : nullptr, m_report.page.size, dpm);
    m_pageLabel->setText(QStringLiteral("%1 / %2").arg(m_page).arg(pageCount()));
}

// Numbers outside the report are ignored, so m_page stays a valid index plus one. The navigation
// methods rely on this: nextPage() on the last page does nothing, and neither do firstPage() and
// lastPage() on an empty report.
void TDorpPreview::showPage(int number) {
    if (number < 1 || number > pageCount()) return;
    m_page = number;
    refresh();
}

QString TDorpPreview::pageText() const {
    return m_pageLabel->text();
}

// The paper in pixels at 100 %, without the border; fitZoom() scales from it.
QSizeF TDorpPreview::actualPageSize() const {
    const QSizeF mm = m_report.page.size;
    return QSizeF(mm.width() * logicalDpiX() / 25.4, mm.height() * logicalDpiY() / 25.4);
}

// Finds the zoom at which one side of the paper and its border fill the viewport, then corrects it
// once if the other side needs a scroll bar.
void TDorpPreview::fitZoom(bool toHeight) {
    const QSizeF page = actualPageSize();
    // Also keeps zoomFor() from dividing by zero.
    if (page.isEmpty()) return;
    const double border = 2 * PageView::kGap;
    // The viewport's size as if no scroll bar were shown, so the result does not depend on the
    // bars that the current zoom happens to need.
    QSize room = m_area->maximumViewportSize();
    auto zoomFor = [&](const QSize& r) {
        return toHeight ? (r.height() - border) / page.height() * 100
                        : (r.width() - border) / page.width() * 100;
    };
    double z = zoomFor(room);
    // When the other side then overflows, its scroll bar takes room from this side.
    const double across = (toHeight ? page.width() : page.height()) * z / 100 + border;
    if (across > (toHeight ? room.width() : room.height())) {
        if (toHeight)
            room.rheight() -= m_area->horizontalScrollBar()->sizeHint().height();
        else
            room.rwidth() -= m_area->verticalScrollBar()->sizeHint().width();
        // For example, A4 upright at 96 dpi fitted to the width of a 1000 x 700 viewport first
        // gives 123.5 %. The page is then 1406 pixels high with its border, so a vertical bar 16
        // pixels wide leaves 984, and the zoom becomes 121.5 %.
        z = zoomFor(room);
    }
    // A viewport smaller than the border gives a zero or negative result, which applyZoom() raises
    // to the minimum.
    setZoom(z);
}

void TDorpPreview::zoomToPageHeight() {
    fitZoom(true);
}
void TDorpPreview::zoomToPageWidth() {
    fitZoom(false);
}
void TDorpPreview::zoomToActualSize() {
    setZoom(100);
}

void TDorpPreview::firstPage() {
    showPage(1);
}
void TDorpPreview::priorPage() {
    showPage(std::max(1, m_page - 1));
}
void TDorpPreview::nextPage() {
    showPage(m_page + 1);
}
void TDorpPreview::lastPage() {
    showPage(pageCount());
}

// The dialog works directly on the kept printer, and print() reads the settings from there later;
// nothing is printed here.
void TDorpPreview::printerSetup() {
    QPrintDialog dialog(m_printer.get(), this);
    dialog.setOption(QAbstractPrintDialog::PrintPageRange, pageCount() > 1);
    // The upper limit is at least 1, so the range stays valid for a report without pages.
    dialog.setMinMax(1, std::max(1, pageCount()));
    ui::showModal(dialog);
}

void TDorpPreview::print() {
    // Every print runs on a printer of its own, made from the set-up: a printer that failed to open keeps
    // its engine busy and would refuse every later change of the set-up.
    QPrinter job(QPrinter::HighResolution);
    copyPrinterSetup(*m_printer, job);
    // Checked before the output is opened, so that a missing printer or folder gets its own
    // message; whatever fails later gets the general one below.
    const QString problem = printProblem(job);
    if (!problem.isEmpty()) ui::refuse(QStringLiteral("打印失败：") + problem);
    if (!printReport(job, m_report)) {
        const QString where = job.outputFormat() == QPrinter::PdfFormat
                                  ? QStringLiteral("无法写入文件“%1”。").arg(job.outputFileName())
                                  : QStringLiteral("打印机“%1”无法打印。").arg(job.printerName());
        ui::refuse(QStringLiteral("打印失败：") + where + QStringLiteral("请检查打印机和页面设置。"));
    }
}

// Copies setting by setting, since a QPrinter cannot be copied. A setting missing from this list
// does not reach the print job, so a new one that print() should honour has to be added here.
void copyPrinterSetup(const QPrinter& from, QPrinter& to) {
    if (from.outputFormat() == QPrinter::PdfFormat) {
        to.setOutputFormat(QPrinter::PdfFormat);
        to.setOutputFileName(from.outputFileName());
    } else {
        to.setOutputFormat(QPrinter::NativeFormat);
        to.setPrinterName(from.printerName());
    }
    to.setCopyCount(from.copyCount());
    to.setCollateCopies(from.collateCopies());
    to.setDuplex(from.duplex());
    to.setColorMode(from.colorMode());
    to.setPageOrder(from.pageOrder());
    to.setPrintRange(from.printRange());
    // The range mode alone does not say which pages; from and to carry them, and 0 for both means
    // the whole document.
    to.setFromTo(from.fromPage(), from.toPage());
    to.setDocName(from.docName());
}

// Returns the reason the printer cannot be used, or an empty string when none is found. A PDF
// needs a file name but no printer, so the two kinds of output are checked separately.
QString printProblem(const QPrinter& printer) {
    if (printer.outputFormat() == QPrinter::PdfFormat) {
        if (printer.outputFileName().isEmpty())
            return QStringLiteral("没有指定输出文件。请在“打印机和页面设置”中选择。");
        const QFileInfo file(printer.outputFileName());
        // Only the folder's existence is tested; a file that cannot be written shows up when
        // printReport() fails.
        if (!file.absoluteDir().exists())
            return QStringLiteral("文件夹“%1”不存在。").arg(QDir::toNativeSeparators(file.absolutePath()));
        return {};
    }
    // Tested before isValid(), whose message would otherwise name an empty printer.
    if (printer.printerName().isEmpty())
        return QStringLiteral("没有选择打印机。请在“打印机和页面设置”中选择打印机或打印到文件。");
    if (!printer.isValid()) return QStringLiteral("打印机“%1”不可用。").arg(printer.printerName());
    return {};
}

// The returned pointer is good only until the window is closed, which deletes it. Without a modal
// window the parent is null and the preview stands alone.
TDorpPreview* ShowReportPreview(LaidOutReport report) {
    // A preview asked for from a modal window belongs to it: otherwise that window would block it (and
    // keep it behind) until it closes. It is still a window of its own, freed when closed.
    auto* preview = new TDorpPreview(QApplication::activeModalWidget());
    // Set before showing, so the first paint already has a page.
    preview->setReport(std::move(report));
    preview->showMaximized();
    preview->raise();
    preview->activateWindow();
    return preview;
}

} // namespace kelb::report
