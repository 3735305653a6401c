// A long dataset open on the program's one thread: the watcher is told after half a second and then
// regularly until the end (never for a short one); with the UI's watcher the wait cursor shows, windows
// are painted meanwhile, and a close or focus change that arrives is held until the statement has ended.
#include "platform/db/dataset.h"
#include "platform/db/longrun.h"
#include "platform/ui/busywindows.h"

#include <QApplication>
#include <QCloseEvent>
#include <QElapsedTimer>
#include <QFocusEvent>
#include <QLineEdit>
#include <QTemporaryDir>
#include <QTest>
#include <QWidget>
#include <cstdlib>
#include <functional>
#include <gtest/gtest.h>
#include <sqlite3.h>

using namespace kelb;

namespace {

// A statement that runs for `ms` milliseconds of wall time, stepping the engine all the while; for a
// negative `ms` it then fails.
QString runningFor(int ms) {
    return QStringLiteral("with recursive c(x) as (select 1 union all select x+1 from c where "
                          "running_for(%1)) select count(*) from c")
        .arg(ms);
}

// Called at the end of a run, from inside the statement.
std::function<void()> g_atTheEnd;

void runningFor(sqlite3_context* ctx, int, sqlite3_value** argv) {
    static QElapsedTimer clock;
    static qint64 started = -1;
    if (!clock.isValid()) clock.start();
    const qint64 now = clock.elapsed();
    if (started < 0) started = now;
    const int ms = sqlite3_value_int(argv[0]);
    const bool going = now - started < std::abs(ms);
    if (!going) started = -1;
    if (!going && g_atTheEnd) g_atTheEnd();
    if (!going && ms < 0)
        sqlite3_result_error(ctx, "failed at the end", -1);
    else
        sqlite3_result_int(ctx, going ? 1 : 0);
}

class LongRun : public ::testing::Test {
protected:
    void SetUp() override {
        conn.create(dir.filePath("t.db"), "longrunkey1234");
        sqlite3_create_function(conn.handle(), "running_for", 1, SQLITE_UTF8, nullptr, &runningFor, nullptr,
                                nullptr);
    }
    QTemporaryDir dir;
    db::Connection conn;
};

struct CountingWatcher : db::LongRunWatcher {
    int started = 0, running = 0, ended = 0;
    void longRunStarted() override { ++started; }
    void stillRunning() override { ++running; }
    void longRunEnded() override { ++ended; }
};

TEST_F(LongRun, TheWatcherHearsOfALongOpenOnlyAndUntilItsEnd) {
    db::LongRunWatcher* before = db::longRunWatcher();
    CountingWatcher w;
    db::setLongRunWatcher(&w);
    db::Dataset quick(conn, "quick", runningFor(50));
    quick.open();
    EXPECT_EQ(w.started + w.running + w.ended, 0);

    db::Dataset slow(conn, "slow", runningFor(900));
    slow.open();
    EXPECT_EQ(w.started, 1);
    EXPECT_EQ(w.ended, 1);
    // About every 40 ms over the last 400 ms (fewer on a machine too busy to step the engine evenly).
    EXPECT_GE(w.running, 2);
    EXPECT_LE(w.running, 12);
    EXPECT_GT(slow.value(0, 0).toLongLong(), 1000);

    // A long statement that fails ends its watch too.
    db::Dataset failing(conn, "failing", runningFor(-700));
    EXPECT_THROW(failing.open(), db::DbError);
    EXPECT_EQ(w.started, 2);
    EXPECT_EQ(w.ended, 2);
    db::setLongRunWatcher(before);
}

class Painted : public QWidget {
public:
    int paints = 0;
    bool waitCursorSeen = false;

protected:
    void paintEvent(QPaintEvent*) override {
        ++paints;
        if (const QCursor* c = QApplication::overrideCursor())
            waitCursorSeen = waitCursorSeen || c->shape() == Qt::WaitCursor;
    }
};

TEST_F(LongRun, WindowsArePaintedUnderTheWaitCursorAndACloseWaitsForTheEnd) {
    ui::KeepWindowsPaintedDuringLongQueries();
    Painted window;
    window.resize(200, 100);
    auto* box = new QLineEdit(&window);
    box->setFocusPolicy(Qt::NoFocus); // only the posted focus change reaches it
    int focusOuts = 0;
    struct FocusOutCounter : QObject {
        int* n;
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() == QEvent::FocusOut) ++*n;
            return false;
        }
    } counter;
    counter.n = &focusOuts;
    box->installEventFilter(&counter);
    window.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&window));
    QCoreApplication::processEvents();
    window.paints = 0;

    window.update();
    QCoreApplication::postEvent(&window, new QCloseEvent);
    QCoreApplication::postEvent(box, new QFocusEvent(QEvent::FocusOut, Qt::ActiveWindowFocusReason));
    bool visibleAtTheEnd = false;
    int focusOutsAtTheEnd = -1;
    g_atTheEnd = [&] {
        visibleAtTheEnd = window.isVisible();
        focusOutsAtTheEnd = focusOuts;
    };
    db::Dataset slow(conn, "slow", runningFor(900));
    slow.open();
    g_atTheEnd = nullptr;
    EXPECT_TRUE(visibleAtTheEnd);
    EXPECT_EQ(focusOutsAtTheEnd, 0);
    EXPECT_GE(window.paints, 1) << "painted while the statement ran";
    EXPECT_TRUE(window.waitCursorSeen);
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    // What was held is delivered once the statement has ended.
    EXPECT_FALSE(window.isVisible());
    EXPECT_EQ(focusOuts, 1);
}

} // namespace
