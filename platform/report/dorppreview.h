#pragma once
// The print preview: one laid-out report, one page at a time on a green background, with zoom, page
// navigation, printer set-up and printing. ShowReportPreview opens a new, independent window per report.
#include "platform/report/layout.h"

#include <QMainWindow>
#include <functional>
#include <memory>

class QLabel;
class QPrinter;
class QScrollArea;
class QSlider;
class QToolBar;

namespace kelb::report {

class PageView;

class TDorpPreview : public QMainWindow {
    Q_OBJECT
public:
    // Zoom when the slider stands at 0: a page is never drawn at zero size.
    static constexpr double kMinimumZoom = 1;

    explicit TDorpPreview(QWidget* parent = nullptr);
    ~TDorpPreview() override;

    // Shows the report from its first page.
    void setReport(LaidOutReport report);
    const LaidOutReport& report() const { return m_report; }

    // Per cent; 2 × the slider's position unless a fit button set it.
    double zoom() const { return m_zoom; }
    void setZoom(double percent);

    int pageCount() const { return m_report.pageCount(); }
    // 1-based; 0 while there is no page.
    int currentPage() const { return m_page; }
    // A number outside 1 to pageCount() is ignored.
    void showPage(int number);

    // The tool bar's actions.
    void zoomToPageHeight();
    void zoomToPageWidth();
    void zoomToActualSize();
    void firstPage();
    void priorPage();
    void nextPage();
    void lastPage();
    void printerSetup();
    void print();

    // The printer chosen in the set-up dialog. It only holds the set-up: each print copies it.
    QPrinter& printer() { return *m_printer; }
    // "n / m": the shown page and the page count.
    QString pageText() const;

private:
    void addButton(const QString& objectName, const QString& hint, const QIcon& icon,
                   std::function<void()> action);
    // The page's size in device pixels at 100 %.
    QSizeF actualPageSize() const;
    void fitZoom(bool toHeight);
    void applyZoom(double percent, bool moveSlider);
    // Shows the current page at the current zoom, and its number.
    void refresh();

    LaidOutReport m_report;
    double m_zoom = 0;
    int m_page = 0;
    std::unique_ptr<QPrinter> m_printer;
    QToolBar* m_bar = nullptr;
    QScrollArea* m_area = nullptr;
    PageView* m_view = nullptr;
    QSlider* m_slider = nullptr;
    QLabel* m_pageLabel = nullptr;
};

// Copies the choices of a printer set-up (printer or PDF file, copies, range, duplex, colour) to another
// printer. The paper is the report's and is set when printing.
void copyPrinterSetup(const QPrinter& from, QPrinter& to);
// Why a print on this printer cannot start (in the operator's words), or empty when it can be tried.
QString printProblem(const QPrinter& printer);

// Creates a new preview over the report (freed when closed), shows it maximised and modeless in front, and
// returns it. Opened while a modal window runs, it belongs to that window, so that it takes input at once.
TDorpPreview* ShowReportPreview(LaidOutReport report);

} // namespace kelb::report
