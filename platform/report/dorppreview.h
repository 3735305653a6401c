#pragma once
// The print preview: one laid-out report, one page at a time on a green background, with zoom, page
// navigation, printer set-up and printing. ShowReportPreview opens a new, independent window per report.
#include "platform/report/layout.h"

#include <QMainWindow>
#include <functional>
#include <memory>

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

    // The printer chosen in the set-up dialog.
    QPrinter& printer() { return *m_printer; }

private:
    void addButton(const QString& objectName, const QString& hint, const QIcon& icon,
                   std::function<void()> action);
    // The page's size in device pixels at 100 %.
    QSizeF actualPageSize() const;
    void fitZoom(bool toHeight);

    LaidOutReport m_report;
    double m_zoom = 0;
    int m_page = 0;
    std::unique_ptr<QPrinter> m_printer;
    QToolBar* m_bar = nullptr;
    QScrollArea* m_area = nullptr;
    PageView* m_view = nullptr;
    QSlider* m_slider = nullptr;
};

// Creates a new preview over the report, owned by the application (freed when closed), shows it maximised
// and modeless, and returns it.
TDorpPreview* ShowReportPreview(LaidOutReport report);

} // namespace kelb::report
