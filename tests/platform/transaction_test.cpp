// The connection's transactions, its statement cache and the engine errors an operator reads.
#include "platform/db/connection.h"

#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>
#include <atomic>
#include <chrono>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

// Macros only affect declarations that come after them, so this has to stand above the SQLite
// header.
#define SQLITE_HAS_CODEC 1
#include <sqlite3.h>

using kelb::db::Connection;
using kelb::db::DbError;
using kelb::db::Statement;

namespace {

// Each test gets its own fixture, hence a new folder, file and table, so ids start at 1 in every
// test. The member order matters: file is built from dir, and conn is destroyed before dir removes
// the folder with the database in it.
struct Db : ::testing::Test {
    QTemporaryDir dir;
    QString file = dir.filePath("t.vqd");
    Connection conn;
    void SetUp() override {
        conn.create(file, "k3y");
        conn.exec("create table t (id integer primary key, name text)");
    }
    // group_concat gives NULL over an empty table, which toString turns into "", so a test can
    // compare with "" to mean no visible rows. Rows of outer, a and b read as "outer,a,b".
    QString names(Connection& c) { return c.scalar("select group_concat(name) from t").toString(); }
    QString names() { return names(conn); }
    // The statements the engine has been asked to run on the connection since the last call.
    std::vector<QString> traced;
    // SQLite takes a plain function pointer, so the lambda captures nothing and gets the fixture
    // back through the context argument. sqlite3_sql returns the text with its placeholders
    // unfilled, so runs that differ only in bound values are recorded alike.
    void trace(Connection& c) {
        sqlite3_trace_v2(
            c.handle(), SQLITE_TRACE_STMT,
            [](unsigned, void* self, void* stmt, void*) {
                static_cast<Db*>(self)->traced.push_back(
                    QString::fromUtf8(sqlite3_sql(static_cast<sqlite3_stmt*>(stmt))));
                return 0;
            },
            this);
    }
};

// A connection of another part of the program (or another program) on the same file.
struct Other {
    Connection c;
    // The short default timeout makes a lock conflict show up as an error within a fraction of a
    // second instead of stalling the test.
    explicit Other(const QString& file, int busyMs = 50) {
        c.open(file, "k3y");
        c.setBusyTimeout(busyMs);
    }
};

} // namespace

// Three transaction calls, one outer and two nested, must reach the engine as a single begin and a
// single commit. The trace is set up after SetUp has run, so the table's creation is not among the
// recorded texts.
TEST_F(Db, NestedBlocksJoinTheOuterTransactionWithoutSavepoints) {
    trace(conn);
    conn.transaction([&] {
        conn.exec("insert into t (name) values ('outer')");
        for (const char* n : {"a", "b"})
            conn.transaction([&] { conn.exec("insert into t (name) values (:n)", {{"n", n}}); });
        EXPECT_TRUE(conn.inTransaction());
        // Nothing is committed until the outer transaction is.
        Other other(file);
        // The write lock taken by "begin immediate" still lets others read, so this second
        // connection sees the last committed state, an empty table, rather than waiting.
        EXPECT_EQ(names(other.c), "");
    });
    EXPECT_EQ(names(), "outer,a,b");
    for (const QString& sql : traced)
        EXPECT_FALSE(sql.contains("savepoint", Qt::CaseInsensitive) || sql.startsWith("release"))
            << sql.toStdString();
    EXPECT_EQ(std::count(traced.begin(), traced.end(), QStringLiteral("begin immediate")), 1);
    EXPECT_EQ(std::count(traced.begin(), traced.end(), QStringLiteral("commit")), 1);
}

// Every case first completes one nested block and then fails in a second one. The row of the
// completed block must vanish too, since its end commits nothing by itself.
TEST_F(Db, AFailureAnywhereRollsBackTheWholeTransaction) {
    conn.exec("insert into t (name) values ('kept')");
    struct Case {
        const char* what;
        std::function<void()> inner;
        bool swallowed;
    };
    const Case cases[] = {
        {"an exception leaving a nested block", [] { throw std::runtime_error("line fails"); }, false},
        {"an engine error in a nested block", [&] { conn.exec("insert into nowhere values (1)"); }, false},
        {"a nested failure a caller swallowed", [] { throw std::runtime_error("line fails"); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        bool reachedAfter = false;
        // In the swallowed case the outer block returns normally, yet the call must still throw.
        // Otherwise a caller would take a save for done although part of it had failed.
        EXPECT_ANY_THROW(conn.transaction([&] {
            conn.exec("insert into t (name) values ('outer')");
            conn.transaction([&] { conn.exec("insert into t (name) values ('first line')"); });
            try {
                conn.transaction([&] {
                    conn.exec("insert into t (name) values ('second line')");
                    c.inner();
                });
            } catch (...) {
                if (!c.swallowed) throw;
            }
            reachedAfter = true;
        }));
        // Only the swallowed failure lets the outer block run to its end; the other two leave it
        // through the rethrow. This confirms that each case took the path it describes.
        EXPECT_EQ(reachedAfter, c.swallowed);
        EXPECT_EQ(names(), "kept");
        EXPECT_FALSE(conn.inTransaction());
    }
    // The connection is usable again afterwards.
    conn.transaction([&] { conn.exec("insert into t (name) values ('next')"); });
    EXPECT_EQ(names(), "kept,next");
}

TEST_F(Db, StatementsAreKeptPerTextAndBoundAfreshOnEachUse) {
    trace(conn);
    for (int i = 0; i < 3; ++i)
        conn.exec("insert into t (name) values (:n)", {{"n", QString::number(i)}});
    EXPECT_EQ(names(), "0,1,2");
    const int cached = conn.cachedStatements();
    EXPECT_GE(cached, 2);
    // Ids 1 to 3 hold the names 0 to 2, so i = 2 asks for id 3 and gets "2". Ids 4 and 5 match no
    // row and give a null value, which must not be a leftover from the run before.
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(conn.scalar("select name from t where id = :id", {{"id", i + 1}}).toString(),
                  i < 3 ? QString::number(i) : QString());
    // Five runs of one text with different ids add a single cache entry, because the key is the
    // text and not the values.
    EXPECT_EQ(conn.cachedStatements(), cached + 1);
    // A value bound before is not carried into the next use: a missing one is refused.
    EXPECT_THROW(conn.scalar("select name from t where id = :id"), DbError);
    // A cached statement holds no read lock: another connection may write and commit meanwhile, and the
    // next use sees what it wrote.
    Other other(file);
    // Three rows exist, so this one gets id 4, an id that the cached select has already looked up
    // without success. Finding it now shows that the earlier empty result is not reused.
    other.c.exec("insert into t (name) values ('other')");
    EXPECT_EQ(conn.scalar("select name from t where id = :id", {{"id", 4}}).toString(), "other");
    // A table dropped and made again under a cached statement.
    conn.exec("drop table t");
    // The new table has an extra column before name, so name moves from the second to the third
    // place. A select still tied to the old layout could not return "again" for the new row, whose
    // extra column is null.
    conn.exec("create table t (id integer primary key, extra text, name text)");
    conn.exec("insert into t (name) values (:n)", {{"n", "again"}});
    EXPECT_EQ(conn.scalar("select name from t where id = :id", {{"id", 1}}).toString(), "again");
}

// Two statements with the same text are alive at once. Were they to share one engine statement,
// binding 3 for the inner one would disturb the outer loop's position and its lower bound of 1.
TEST_F(Db, TheSameTextRunsAgainInsideItsOwnLoop) {
    for (const char* n : {"a", "b", "c"})
        conn.exec("insert into t (name) values (:n)", {{"n", n}});
    const QString sql = "select name from t where id >= :from order by id";
    QStringList pairs;
    Statement outer(conn, sql);
    outer.bind({{"from", 1}});
    while (outer.next()) {
        Statement inner(conn, sql); // the cached one is in use: a fresh one
        inner.bind({{"from", 3}});
        ASSERT_TRUE(inner.next());
        pairs << outer.value(0).toString() + inner.value(0).toString();
        // The outer loop visits a, b and c, while the inner one starts at id 3 and finds only c.
        // That gives ac, bc and cc, and exactly one inner row per round.
        EXPECT_FALSE(inner.next());
    }
    EXPECT_EQ(pairs, QStringList({"ac", "bc", "cc"}));
}

// The inner scope fixes the order: the statement is created, its connection closes and reopens,
// and only then is the statement destroyed. If its destructor put it in the cache, the reopened
// connection would hold a statement of the closed one, and the count after the scope would be 1.
TEST_F(Db, CloseAndReopenStartWithAnEmptyCache) {
    conn.exec("insert into t (name) values ('a')");
    EXPECT_GT(conn.cachedStatements(), 0);
    {
        // A statement still alive when its connection is closed and reopened is finalised, not cached.
        Statement st(conn, "select name from t");
        conn.close();
        EXPECT_EQ(conn.cachedStatements(), 0);
        conn.open(file, "k3y");
    }
    EXPECT_EQ(conn.cachedStatements(), 0);
    EXPECT_EQ(conn.scalar("select name from t").toString(), "a");
    EXPECT_EQ(conn.cachedStatements(), 1);
}

TEST_F(Db, AnOpenWaitsForASaveInProgress) {
    conn.exec("insert into t (name) values ('a')");
    // Another connection holds the file's exclusive lock, as a save does while it commits, and lets go
    // after a moment; an open meanwhile waits for it instead of failing as locked.
    std::atomic<bool> holding = false;
    std::thread saver([&] {
        Connection c;
        c.open(file, "k3y");
        c.exec("begin exclusive");
        c.exec("insert into t (name) values ('saved')");
        // Set only after the lock is held and the row written, so the main thread cannot start its
        // open too early and find the file free.
        holding = true;
        std::this_thread::sleep_for(std::chrono::milliseconds(400));
        c.exec("commit");
    });
    while (!holding)
        std::this_thread::yield();
    QElapsedTimer t;
    t.start();
    Connection late;
    EXPECT_NO_THROW(late.open(file, "k3y"));
    // The timer starts shortly after the saver begins its 400 ms sleep, so an open that waits
    // takes nearly that long. The bound of 200 leaves room for the scheduler, while an open that
    // ignores the lock would end well below it.
    EXPECT_GE(t.elapsed(), 200);
    saver.join();
    ASSERT_TRUE(late.isOpen());
    EXPECT_EQ(names(late), "a,saved");
}

namespace {
// The text and code of the error fn throws; empty when it throws none.
std::pair<QString, int> errorOf(const std::function<void()>& fn) {
    // Only DbError is caught; any other exception passes through and fails the test. A run without
    // an error gives an empty text and code 0, which no caller here expects.
    try {
        fn();
    } catch (const DbError& e) {
        return {e.message(), e.code()};
    }
    return {};
}

// Makes the file or folder unwritable even for root (immutable) where plain permissions do not hold;
// false when neither works here.
bool makeUnwritable(const QString& path, bool& immutable) {
    immutable = false;
    ::chmod(QFile::encodeName(path).constData(), QFileInfo(path).isDir() ? 0500 : 0400);
    // Root passes this check whatever the mode bits say, and only then is the immutable flag
    // tried. The caller must hand the flag's outcome back to makeWritable, or the temporary folder
    // could not be removed afterwards.
    if (::access(QFile::encodeName(path).constData(), W_OK) != 0) return true;
    immutable = QProcess::execute("chattr", {"+i", path}) == 0;
    return immutable;
}
void makeWritable(const QString& path, bool immutable) {
    // The immutable flag has to go first, because the system refuses to change the mode of an
    // immutable file.
    if (immutable) QProcess::execute("chattr", {"-i", path});
    ::chmod(QFile::encodeName(path).constData(), QFileInfo(path).isDir() ? 0700 : 0600);
}
} // namespace

TEST_F(Db, AFullDiskSaysSoInChineseAndChangesNothing) {
    conn.exec("insert into t (name) values ('kept')");
    const int pages = conn.scalar("pragma page_count").toInt();
    // The file may grow by one page only. The 200 rows below hold 500 characters of three UTF-8
    // bytes each, about 300,000 bytes, which is more than a page of the largest size SQLite
    // allows, so the limit is hit inside the transaction.
    conn.exec(QStringLiteral("pragma max_page_count = %1").arg(pages + 1));
    const auto [message, code] = errorOf([&] {
        conn.transaction([&] {
            for (int i = 0; i < 200; ++i)
                conn.exec("insert into t (name) values (:n)", {{"n", QString(500, QChar(u'药'))}});
        });
    });
    EXPECT_EQ(code, SQLITE_FULL);
    EXPECT_TRUE(message.startsWith("磁盘空间已满")) << message.toStdString();
    EXPECT_TRUE(message.contains("数据未被修改"));
    EXPECT_TRUE(message.contains("database or disk is full")) << "the engine's text follows for the record";
    EXPECT_EQ(names(), "kept");
}

TEST_F(Db, ALockHeldElsewhereSaysSoInChineseAndChangesNothing) {
    conn.exec("insert into t (name) values ('kept')");
    Other other(file);
    // This takes the write lock and keeps it through both cases. The first case meets it in a
    // transaction and the second in a lone update, and both must report the same error after the
    // 100 ms timeout.
    other.c.exec("begin immediate");
    other.c.exec("insert into t (name) values ('theirs')");
    conn.setBusyTimeout(100);
    struct Case {
        const char* what;
        std::function<void()> write;
    } cases[] = {
        {"a save", [&] { conn.transaction([&] { conn.exec("insert into t (name) values ('mine')"); }); }},
        {"a single statement", [&] { conn.exec("update t set name = 'changed'"); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto [message, code] = errorOf(c.write);
        EXPECT_EQ(code, SQLITE_BUSY);
        EXPECT_TRUE(message.startsWith("数据库文件正被其它程序或操作占用")) << message.toStdString();
        EXPECT_TRUE(message.contains("数据未被修改"));
        EXPECT_TRUE(message.contains("database is locked"));
        EXPECT_FALSE(conn.inTransaction());
    }
    // The other connection's row has to be withdrawn before the check, so that "kept" alone proves
    // that neither refused write got through.
    other.c.exec("rollback");
    EXPECT_EQ(names(), "kept");
}

// The two cases fail at different points. A read-only file refuses the write itself, while a
// read-only folder refuses the journal file that SQLite needs beside the database.
TEST_F(Db, AReadOnlyFileOrFolderSaysSoInChineseAndChangesNothing) {
    conn.exec("insert into t (name) values ('kept')");
    conn.close();
    struct Case {
        const char* what;
        QString path;
        int code;
        const char* sentence;
    } cases[] = {
        {"a read-only file", file, SQLITE_READONLY, "数据库文件或其所在的文件夹是只读的"},
        {"a read-only folder", dir.path(), SQLITE_CANTOPEN, "无法打开数据库文件或它的日志文件"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        bool immutable = false;
        if (!makeUnwritable(c.path, immutable)) {
            // The mode bits were changed even though the attempt failed, so they are restored
            // before the skip leaves the test.
            makeWritable(c.path, immutable);
            GTEST_SKIP() << "cannot make " << c.what << " here";
        }
        // Opened only after the permissions changed, since a file handle obtained earlier would
        // keep its right to write.
        Connection ro;
        auto [message, code] = errorOf([&] {
            ro.open(file, "k3y");
            ro.transaction([&] { ro.exec("insert into t (name) values ('new')"); });
        });
        // The checks here do not stop the test on failure, so the lines that make the path
        // writable again are still reached.
        EXPECT_EQ(code, c.code) << message.toStdString();
        EXPECT_TRUE(message.startsWith(c.sentence)) << message.toStdString();
        EXPECT_TRUE(message.contains("数据未被修改"));
        ro.close();
        makeWritable(c.path, immutable);
        Connection rw;
        rw.open(file, "k3y");
        EXPECT_EQ(names(rw), "kept");
    }
}

TEST_F(Db, ARecorderSeesEachRunWithItsValuesOnce) {
    std::vector<std::pair<QString, kelb::db::Params>> seen;
    conn.setStatementRecorder(
        [&](const QString& sql, const kelb::db::Params& p) { seen.emplace_back(sql, p); });
    conn.transaction([&] {
        for (const char* n : {"a", "b"})
            conn.exec("insert into t (name) values (:n)", {{"n", n}});
    });
    Statement st(conn, "select name from t order by id");
    // The empty loop steps through both rows, to show that the recorder counts a run and not its
    // steps.
    while (st.next()) {
    }
    // Removing the recorder first keeps the delete out of the list, so the count stays at five. It
    // also matters for lifetime: the lambda refers to a local vector, while the connection belongs
    // to the fixture and outlives it.
    conn.setStatementRecorder({});
    conn.exec("delete from t");
    ASSERT_EQ(seen.size(), 5u) << "begin, two inserts, commit, one select however many rows it steps";
    EXPECT_EQ(seen[0].first, "begin immediate");
    EXPECT_EQ(seen[1].second.value("n").toString(), "a");
    EXPECT_EQ(seen[2].second.value("n").toString(), "b");
    EXPECT_EQ(seen[3].first, "commit");
    EXPECT_EQ(seen[4].first, "select name from t order by id");
}
