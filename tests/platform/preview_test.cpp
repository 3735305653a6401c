/*
 * Drives the print preview window as a user would: each test opens it on pages built as plain
 * data, finds its buttons, slider and page area by object name, and reads back zoom, page number,
 * geometry or grabbed pixels. The window frees itself on close, so the fixture holds it through a
 * guarded pointer, and a test that expects it gone first delivers the pending deletes. Two scripts
 * answer for the user: one records the messages shown, the other takes a handler for a modal
 * dialog, queued before the click that opens it.
 */
#include "platform/report/dorppreview.h"
#include "platform/ui/modal.h"
#include "tests/support/scripts.h"

#include <QAbstractButton>
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QPointer>
#include <QPrintDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScrollArea>
#include <QScrollBar>
#include <QSlider>
#include <QTemporaryDir>
#include <QTest>
#include <QToolBar>
#include <QWindow>
#include <cmath>
#include <gtest/gtest.h>

using namespace kelb::report;

namespace {

// Pages made directly as data: the preview only shows what the layout step produced.
LaidOutReport pages(int count) {
    LaidOutReport out;
    for (int n = 1; n <= count; ++n) {
        Page p;
        p.number = n;
        PageItem title;
        title.name = "title";
        // The title drops 20 mm per page: its top is at 10 mm on page 1, 30 mm on page 2 and 50 mm
        // on page 3. The navigation test tells pages apart by this height alone.
        title.rect = QRectF(10, 10 + 20 * (n - 1), 120, 12);
        title.text = QStringLiteral("第%1页").arg(n);
        title.font = {QStringLiteral("宋体"), 20, true};
        p.items.push_back(title);
        out.pages.push_back(p);
    }
    return out;
}

// A window closed with WA_DeleteOnClose is only queued for deletion. This delivers the
// DeferredDelete events at once, for all receivers because the receiver is null; without it a
// QPointer to a closed window could still be set when it is checked.
void processDeletes() {
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
}

struct PreviewTest : ::testing::Test {
    kelb::test::PromptScript prompts;
    kelb::test::ModalScript modals;
    QPointer<TDorpPreview> preview;

    // Returns void because the ASSERT_ macros return from the function they stand in. The wait
    // matters to tests that read sizes or grab pixels, since the window system may show the window
    // some time after the call.
    void open(int pageCount = 3) {
        preview = ShowReportPreview(pages(pageCount));
        ASSERT_TRUE(QTest::qWaitForWindowExposed(preview));
    }
    void TearDown() override {
        if (preview) preview->close();
        processDeletes();
    }
    // Looks in the fixture's own preview, so in the test with two windows it presses the first
    // one's button. A wrong object name fails here with that name.
    void click(const char* name) {
        auto* button = preview->findChild<QAbstractButton*>(name);
        ASSERT_NE(button, nullptr) << name;
        QTest::mouseClick(button, Qt::LeftButton);
    }
    QSlider* slider() { return preview->findChild<QSlider*>("zoomSlider"); }
    QScrollArea* area() { return preview->findChild<QScrollArea*>("previewArea"); }
    QWidget* view() { return preview->findChild<QWidget*>("pageView"); }
    double pixelsPerMm() const { return preview->logicalDpiX() / 25.4; }
};

TEST_F(PreviewTest, OpensMaximisedAt66PercentWithItsToolBar) {
    open();
    EXPECT_EQ(preview->windowTitle(), QStringLiteral("打印预览"));
    EXPECT_TRUE(preview->windowState() & Qt::WindowMaximized);
    EXPECT_FALSE(preview->windowFlags() & Qt::WindowMinimizeButtonHint);
    EXPECT_TRUE(preview->windowFlags() & Qt::WindowMaximizeButtonHint);
    EXPECT_TRUE(preview->windowFlags() & Qt::WindowCloseButtonHint);
    EXPECT_TRUE(preview->testAttribute(Qt::WA_DeleteOnClose));
    EXPECT_FALSE(preview->isModal());
    EXPECT_EQ(slider()->minimum(), 0);
    EXPECT_EQ(slider()->maximum(), 100);
    // The slider holds half the percentage: 33 stands for 66, and its range of 0 to 100 reaches
    // 200 percent.
    EXPECT_EQ(slider()->value(), 33);
    EXPECT_DOUBLE_EQ(preview->zoom(), 66);
    EXPECT_EQ(preview->currentPage(), 1);
    EXPECT_EQ(preview->pageCount(), 3);

    // Tool bar, left to right: hints of the widgets, "|" for a divider.
    auto* bar = preview->findChild<QToolBar*>("toolBar");
    ASSERT_NE(bar, nullptr);
    QStringList seen;
    // Separators are tested for first because a tool bar has a widget for them too, whose empty
    // hint would look like that of the page display.
    for (QAction* a : bar->actions()) {
        if (a->isSeparator())
            seen << "|";
        else if (QWidget* w = bar->widgetForAction(a))
            seen << w->toolTip();
    }
    // The page display ("n / m") stands between the page buttons and has no hint.
    EXPECT_EQ(seen, (QStringList{"按页面高度显示", "按页面宽度显示", "按实际大小显示", "任意比例调节", "|",
                                 "第一页", "前一页", "", "后一页", "最后一页", "|", "打印机和页面设置",
                                 "打印", "|", "关闭"}));
    EXPECT_EQ(preview->pageText(), "1 / 3");
    for (const char* name :
         {"fitHeightButton", "fitWidthButton", "actualSizeButton", "firstPageButton", "priorPageButton",
          "nextPageButton", "lastPageButton", "printerSetupButton", "printButton", "closeButton"}) {
        auto* b = preview->findChild<QAbstractButton*>(name);
        ASSERT_NE(b, nullptr) << name;
        EXPECT_FALSE(b->icon().isNull()) << name;
    }

    // The page on a green ground, white paper.
    const QImage shot = area()->viewport()->grab().toImage();
    EXPECT_EQ(QColor(shot.pixel(2, 2)), QColor(0, 128, 0));
    // 15 pixels in from the top right corner lies past the green border and clear of the title,
    // which ends 130 mm across the page. The point is mapped because the grabbed image has the
    // viewport's coordinates.
    const QPoint paper = view()->mapTo(area()->viewport(), QPoint(view()->width() - 15, 15));
    ASSERT_TRUE(shot.rect().contains(paper));
    EXPECT_EQ(QColor(shot.pixel(paper)), QColor(Qt::white));
}

TEST_F(PreviewTest, SliderSetsTwiceItsPositionAndNeverZero) {
    open();
    const double page100 = 210 * pixelsPerMm();
    // The window opens at position 33, and setting a slider to the value it already has emits no
    // change. Placed after 0, the row for 33 is a real move.
    struct Case {
        int position;
        double zoom;
    } cases[] = {{50, 100}, {100, 200}, {1, 2}, {0, TDorpPreview::kMinimumZoom}, {33, 66}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.position);
        slider()->setValue(c.position);
        EXPECT_DOUBLE_EQ(preview->zoom(), c.zoom);
        EXPECT_GT(preview->zoom(), 0);
        // The view is the paper plus 20 pixels of border. Position 50 gives 100 percent, so at 96
        // dpi the paper is 210 * 3.78, about 794 pixels wide; the tolerance covers rounding to
        // whole pixels.
        EXPECT_NEAR(view()->width() - 20, page100 * c.zoom / 100, 1.0);
        EXPECT_GT(view()->width(), 20) << "the paper keeps a size";
    }
}

TEST_F(PreviewTest, FitButtonsAndActualSize) {
    open();
    QWidget* port = area()->viewport();

    click("fitHeightButton");
    QCoreApplication::processEvents();
    // The fit may fall up to 2 pixels short but not over, since a page larger than the viewport
    // would bring up a scroll bar.
    EXPECT_LE(view()->height(), port->height());
    EXPECT_GE(view()->height(), port->height() - 2);
    EXPECT_EQ(area()->verticalScrollBar()->maximum(), 0);
    // The slider has whole positions only, so a fitted zoom of 83 gives 41.5 and shows as 42. Were
    // the zoom then taken back from the slider it would become 84, and the page would no longer
    // fit.
    EXPECT_EQ(slider()->value(), int(std::lround(preview->zoom() / 2))) << "the slider follows the fit";

    click("fitWidthButton");
    QCoreApplication::processEvents();
    EXPECT_LE(view()->width(), port->width());
    EXPECT_GE(view()->width(), port->width() - 2);
    EXPECT_EQ(area()->horizontalScrollBar()->maximum(), 0);
    EXPECT_GT(area()->verticalScrollBar()->maximum(), 0) << "a whole-width A4 page is taller than the window";

    EXPECT_EQ(slider()->value(), int(std::lround(preview->zoom() / 2)));

    click("actualSizeButton");
    EXPECT_DOUBLE_EQ(preview->zoom(), 100);
    EXPECT_EQ(slider()->value(), 50);
    EXPECT_NEAR(view()->height() - 20, 297 * pixelsPerMm(), 1.0);

    // Moving the slider after a fit takes the slider's zoom again.
    slider()->setValue(40);
    EXPECT_DOUBLE_EQ(preview->zoom(), 80);
}

TEST_F(PreviewTest, NavigatesAndIgnoresPagesOutOfRange) {
    open(3);
    struct Case {
        int start;
        const char* button;
        int expected;
    } cases[] = {{1, "priorPageButton", 1}, {1, "firstPageButton", 1}, {1, "nextPageButton", 2},
                 {2, "priorPageButton", 1}, {2, "lastPageButton", 3},  {3, "nextPageButton", 3},
                 {3, "lastPageButton", 3},  {3, "firstPageButton", 1}, {3, "priorPageButton", 2}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.button);
        preview->showPage(c.start);
        ASSERT_EQ(preview->currentPage(), c.start);
        click(c.button);
        EXPECT_EQ(preview->currentPage(), c.expected);
        EXPECT_EQ(preview->pageText(), QStringLiteral("%1 / 3").arg(c.expected));
    }
    preview->showPage(2);
    // Starting from page 2 tells ignoring from clamping: a clamped 0 or -1 would land on 1, and a
    // clamped 4 on 3.
    for (int outside : {0, -1, 4}) {
        preview->showPage(outside);
        EXPECT_EQ(preview->currentPage(), 2);
    }

    // The shown page is the one navigated to: its title sits lower on each page. Search the paper only,
    // inside the green border.
    auto titleRow = [&] {
        // Finds the first row with a dark pixel, or -1 on a blank page. The scan starts 12 pixels
        // in because the green ground counts as dark too: qGray of (0, 128, 0) is 64, below the
        // limit of 100.
        const QImage img = view()->grab().toImage();
        for (int y = 12; y < img.height() - 12; ++y)
            for (int x = 12; x < img.width() - 12; ++x)
                if (qGray(img.pixel(x, y)) < 100) return y;
        return -1;
    };
    click("firstPageButton");
    const int first = titleRow();
    click("nextPageButton");
    const int second = titleRow();
    EXPECT_GT(first, 0);
    // At 96 dpi and 66 percent the 20 mm step is 20 * 3.78 * 0.66, about 50 pixels. Three pixels
    // are allowed for rounding and the drawing of the glyphs.
    EXPECT_NEAR(second - first, 20 * pixelsPerMm() * preview->zoom() / 100, 3);

    // One page: every button stays on it.
    preview->setReport(pages(1));
    for (const char* b : {"nextPageButton", "lastPageButton", "priorPageButton", "firstPageButton"})
        click(b);
    EXPECT_EQ(preview->currentPage(), 1);
}

TEST_F(PreviewTest, TwoPreviewsWorkAndCloseIndependently) {
    open(3);
    QPointer<TDorpPreview> first = preview;
    QPointer<TDorpPreview> second = ShowReportPreview(pages(2));
    ASSERT_NE(first, second);
    // Both windows end on page 2 by different ways: the second as the last of its two pages, the
    // first one step on from page 1. A position shared by the two would be moved twice.
    second->lastPage();
    first->nextPage();
    EXPECT_EQ(first->currentPage(), 2);
    EXPECT_EQ(second->currentPage(), 2);

    click("closeButton"); // the first one's
    processDeletes();
    EXPECT_TRUE(first.isNull()) << "closing frees the window";
    ASSERT_FALSE(second.isNull());
    EXPECT_TRUE(second->isVisible());
    second->firstPage();
    EXPECT_EQ(second->currentPage(), 1);

    // The fixture closes only the window held in preview, so this one has to be closed here.
    second->close(); // the close box
    processDeletes();
    EXPECT_TRUE(second.isNull());
}

TEST_F(PreviewTest, EscClosesThePreviewAsItsCloseButtonDoes) {
    open(3);
    preview->activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(preview));
    QWidget* focused = QApplication::focusWidget();
    // The key goes to the focused child where there is one, as a typed key would, so Esc has to
    // work from there and not only on the window itself. Focus needs an active window, hence the
    // wait above.
    QTest::keyClick(focused && preview->isAncestorOf(focused) ? focused : preview.data(), Qt::Key_Escape);
    processDeletes();
    EXPECT_TRUE(preview.isNull());
}

TEST_F(PreviewTest, PrinterSetupUsesTheModalRunnerAndPrintPrintsEveryPage) {
    open(3);
    QPrinter* shownFor = nullptr;
    // Queued before the click because the dialog runs inside it; the handler rejects the dialog so
    // that the click can return.
    modals.then<QPrintDialog>([&](QPrintDialog& d) {
        shownFor = d.printer();
        d.reject();
    });
    click("printerSetupButton");
    EXPECT_TRUE(modals.done());
    // Comparing addresses shows that the dialog works on the preview's own printer, so what is
    // chosen in it needs no copying back.
    EXPECT_EQ(shownFor, &preview->printer());

    QTemporaryDir dir;
    const QString file = dir.filePath("out.pdf");
    preview->printer().setOutputFormat(QPrinter::PdfFormat);
    preview->printer().setOutputFileName(file);
    click("printButton");
    EXPECT_TRUE(prompts.shown().empty());
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    const QByteArray pdf = f.readAll();
    EXPECT_TRUE(pdf.startsWith("%PDF"));
    // Counts page objects. The character after the name keeps out the page tree's "/Type /Pages",
    // which would otherwise add to the count.
    EXPECT_EQ(pdf.count("/Type /Page\n") + pdf.count("/Type /Page\r") + pdf.count("/Type /Page "), 3);

    // A printer that cannot be opened is reported with the reason, not passed over in silence.
    preview->printer().setOutputFileName(dir.filePath("no/such/folder/out.pdf"));
    click("printButton");
    ASSERT_EQ(prompts.shown().size(), 1u);
    EXPECT_TRUE(prompts.last().startsWith(QStringLiteral("打印失败：文件夹“")))
        << prompts.last().toStdString();
    EXPECT_TRUE(prompts.last().contains(QStringLiteral("不存在"))) << prompts.last().toStdString();
    EXPECT_TRUE(preview->isVisible());
}

TEST_F(PreviewTest, APrintAfterAFailedPrintGoesToTheFileChosenInTheSetUp) {
    open(3);
    QTemporaryDir dir;
    // A "file" that is a folder: the printer's engine opens and fails.
    ASSERT_TRUE(QDir(dir.path()).mkdir("taken"));
    preview->printer().setOutputFormat(QPrinter::PdfFormat);
    preview->printer().setOutputFileName(dir.filePath("taken"));
    click("printButton");
    ASSERT_EQ(prompts.shown().size(), 1u);
    EXPECT_TRUE(prompts.last().contains(QStringLiteral("无法写入文件"))) << prompts.last().toStdString();
    EXPECT_EQ(prompts.shown()[0].icon, kelb::ui::Icon::Error);

    // The set-up chosen afterwards is honoured, and so is every later one.
    for (const char* name : {"first.pdf", "second.pdf"}) {
        // The first round shows recovery from the failed job, the second that a successful job
        // does not stand in the way of the next. The handler holds file by reference, which stays
        // valid because it runs during the click of the same round.
        SCOPED_TRACE(name);
        const QString file = dir.filePath(name);
        modals.then<QPrintDialog>([&](QPrintDialog& d) {
            d.accept(); // the dialog writes its choices into the printer; this is the choice made in it
            d.printer()->setOutputFormat(QPrinter::PdfFormat);
            d.printer()->setOutputFileName(file);
        });
        click("printerSetupButton");
        ASSERT_TRUE(modals.done());
        EXPECT_EQ(preview->printer().outputFileName(), file);
        // Margins of 7 mm serve as a mark: set after the dialog has closed, they must read the
        // same after printing.
        ASSERT_TRUE(preview->printer().setPageMargins(QMarginsF(7, 7, 7, 7), QPageLayout::Millimeter));
        click("printButton");
        EXPECT_EQ(preview->printer().pageLayout().margins(QPageLayout::Millimeter), QMarginsF(7, 7, 7, 7))
            << "printing runs on a printer of its own and leaves the set-up as it was chosen";
        EXPECT_EQ(preview->printer().printerState(), QPrinter::Idle);
        EXPECT_EQ(prompts.shown().size(), 1u) << "no further failure";
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        const QByteArray pdf = f.readAll();
        EXPECT_TRUE(pdf.startsWith("%PDF"));
        EXPECT_EQ(pdf.count("/Type /Page\n") + pdf.count("/Type /Page\r") + pdf.count("/Type /Page "), 3);
    }
}

TEST_F(PreviewTest, APrinterOrFileNotChosenSaysSo) {
    open(1);
    QPrinter& p = preview->printer();
    p.setOutputFormat(QPrinter::PdfFormat);
    p.setOutputFileName(QString());
    click("printButton");
    ASSERT_EQ(prompts.shown().size(), 1u);
    EXPECT_TRUE(prompts.last().contains(QStringLiteral("没有指定输出文件"))) << prompts.last().toStdString();

    // Where the machine's printing has a native mode, no printer chosen in it is named as the reason.
    p.setOutputFormat(QPrinter::NativeFormat);
    p.setPrinterName(QString());
    // Asks the printer what took effect, because a machine may keep the PDF format or its printer
    // name whatever is set. A second prompt is expected only when both settings hold.
    if (p.outputFormat() == QPrinter::NativeFormat && p.printerName().isEmpty()) {
        click("printButton");
        ASSERT_EQ(prompts.shown().size(), 2u);
        EXPECT_TRUE(prompts.last().contains(QStringLiteral("没有选择打印机")))
            << prompts.last().toStdString();
    }
}

TEST_F(PreviewTest, APreviewOpenedFromAModalWindowTakesInputAtOnce) {
    QDialog list;
    list.setWindowTitle("list");
    auto* printButton = new QPushButton("打印", &list);
    QObject::connect(printButton, &QPushButton::clicked, &list,
                     [&] { preview = ShowReportPreview(pages(3)); });
    // An ASSERT_ in the handler returns from the handler alone, and a handler that never ran would
    // report nothing. This is set near its end, so it proves that the steps before were reached.
    bool checked = false;
    modals.then<QDialog>([&](QDialog& d) {
        QTest::mouseClick(printButton, Qt::LeftButton);
        ASSERT_FALSE(preview.isNull());
        ASSERT_TRUE(QTest::qWaitForWindowExposed(preview));
        EXPECT_TRUE(preview->isVisible());
        EXPECT_FALSE(preview->isModal());
        EXPECT_EQ(QApplication::activeModalWidget(), &d) << "the list stays modal";
        // Clicks that come through the window system, as a person's do, reach the preview while the list
        // is still open (a window blocked by a modal one drops them).
        auto* next = preview->findChild<QAbstractButton*>("nextPageButton");
        ASSERT_NE(next, nullptr);
        QWindow* window = preview->windowHandle();
        ASSERT_NE(window, nullptr);
        const QPoint at = next->mapTo(preview.data(), next->rect().center());
        QTest::mouseClick(window, Qt::LeftButton, {}, at);
        EXPECT_EQ(preview->currentPage(), 2);
        QTest::mouseClick(window, Qt::LeftButton, {}, at);
        EXPECT_EQ(preview->currentPage(), 3);
        checked = true;
        d.reject();
    });
    kelb::ui::showModal(list);
    EXPECT_TRUE(checked);
    ASSERT_FALSE(preview.isNull()) << "the preview outlives the list's modal run";
    EXPECT_TRUE(preview->isVisible());
    preview->close();
    processDeletes();
    EXPECT_TRUE(preview.isNull());
}

} // namespace
