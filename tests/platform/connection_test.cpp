/*
 * Drives a Connection against real encrypted files in a temporary folder: opening, parameter
 * binding, transactions, journal mode and the ways of copying a database. Each fixture test starts
 * from a new file with one empty table t, and many close it and open it or its copy through a
 * second Connection, so what is checked is what reached the disk. The copy tests go through
 * copyTo, which works from an open connection, and copyFileSynced, which works from paths. Special
 * files such as a FIFO and /dev/full bring about failures that ordinary files would not.
 */
#include "platform/db/connection.h"

#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <cerrno>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

using kelb::db::Connection;
using kelb::db::DbError;

namespace {
// Members are built in this order and destroyed in reverse: file needs dir for its path, and conn
// is gone before QTemporaryDir deletes the folder.
struct ConnFixture : ::testing::Test {
    QTemporaryDir dir;
    QString file = dir.filePath("t.vqd");
    Connection conn;
    void SetUp() override {
        conn.create(file, "k3y");
        conn.exec("create table t (id integer primary key, name text, amount real)");
    }
};
} // namespace

TEST_F(ConnFixture, WrongKeyAndForeignFilesFailWithTheEngineText) {
    conn.exec("insert into t (name) values ('a')");
    conn.close();
    Connection other;
    try {
        other.open(file, "wrong");
        FAIL() << "a wrong key must not open";
    } catch (const DbError& e) {
        // The message only has to be there; its wording is left open. The failed open must also
        // leave the object closed.
        EXPECT_FALSE(e.message().isEmpty());
        EXPECT_FALSE(other.isOpen());
    }
    EXPECT_THROW(other.open(dir.filePath("missing.vqd"), "k3y"), DbError);
    QFile junk(dir.filePath("junk.vqd"));
    ASSERT_TRUE(junk.open(QIODevice::WriteOnly));
    junk.write(QByteArray(4096, 'x'));
    junk.close();
    EXPECT_THROW(other.open(junk.fileName(), "k3y"), DbError);
    // The same object has failed to open three times by now, so this also shows that a failed open
    // leaves it fit for another.
    other.open(file, "k3y");
    EXPECT_EQ(other.scalar("select count(*) from t").toInt(), 1);
}

TEST_F(ConnFixture, FileIsEncrypted) {
    conn.exec("insert into t (name) values (:n)", {{"n", "PLAINMARKER"}});
    conn.close();
    QFile f(file);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // The raw bytes are read past the engine: neither the stored text nor the header of a plain
    // SQLite file may appear in them.
    const QByteArray bytes = f.readAll();
    EXPECT_FALSE(bytes.contains("PLAINMARKER"));
    EXPECT_FALSE(bytes.startsWith("SQLite format 3"));
}

TEST_F(ConnFixture, ParametersBindTypedValuesAndMissingOnesAreRefused) {
    // The quote, brackets and percent sign would break or change a statement if the value were
    // pasted into its text; bound, it comes back unchanged.
    conn.exec("insert into t (name, amount) values (:n, :a)",
              {{"n", QStringLiteral("药'品 [x] %")}, {"a", 2.5}});
    EXPECT_EQ(conn.scalar("select name from t where amount = :a", {{"a", 2.5}}).toString(),
              QStringLiteral("药'品 [x] %"));
    // A named parameter without a value is an error, not a silent NULL. To store NULL the caller
    // passes an empty QVariant, as below.
    EXPECT_THROW(conn.exec("insert into t (name) values (:n)", {}), DbError);
    // No matching row gives an invalid QVariant.
    EXPECT_FALSE(conn.scalar("select name from t where id = -1").isValid());
    conn.exec("insert into t (name) values (:n)", {{"n", QVariant()}});
    EXPECT_TRUE(conn.scalar("select name from t where id = :id", {{"id", conn.lastInsertId()}}).isNull());
}

TEST_F(ConnFixture, FailedTransactionLeavesNothing) {
    // The first insert succeeds and the second names a table that does not exist. The error must
    // pass out of transaction() to the caller, and the count of 0 shows that the first insert was
    // undone too.
    EXPECT_THROW(conn.transaction([&] {
        conn.exec("insert into t (name) values ('one')");
        conn.exec("insert into nowhere values (1)");
    }),
                 DbError);
    EXPECT_EQ(conn.scalar("select count(*) from t").toInt(), 0);
    EXPECT_FALSE(conn.inTransaction());
}

TEST_F(ConnFixture, CopiesAreConsistentAndKeepTheKey) {
    for (int i = 0; i < 200; ++i)
        conn.exec("insert into t (name) values (:n)", {{"n", QString::number(i)}});
    // A new table numbers its rows 1 to 200, so ten stay. The deletion leaves free pages in the
    // file, which the compacted copy need not carry.
    conn.exec("delete from t where id > 10");
    const QString copy = dir.filePath("copy.vqb"), compacted = dir.filePath("compact.vqd");
    conn.copyTo(copy, false);
    conn.copyTo(compacted, true);
    EXPECT_FALSE(QFile::exists(copy + ".part"));
    for (const QString& f : {copy, compacted}) {
        Connection c;
        c.open(f, "k3y");
        EXPECT_EQ(c.scalar("select count(*) from t").toInt(), 10) << f.toStdString();
        EXPECT_THROW(Connection().open(f, "other"), DbError);
    }
    EXPECT_LE(QFile(compacted).size(), QFile(file).size());
    EXPECT_THROW(conn.copyTo(dir.filePath("no/such/dir/x.vqb"), false), DbError);
    // copyTo refuses to run inside an open transaction, and its error comes out through
    // transaction().
    EXPECT_THROW(conn.transaction([&] { conn.copyTo(dir.filePath("x.vqb"), false); }), DbError);
}

namespace {
// The mask drops the file type bits and keeps the permissions. A file that cannot be read by stat
// gives 0, so a missing file fails a comparison with 0600.
mode_t modeOf(const QString& path) {
    struct stat st {};
    return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? (st.st_mode & 07777) : 0;
}

// Turns the outcome into text: the error message, or an empty string when the copy succeeded.
QString copyError(const QString& from, const QString& to) {
    try {
        kelb::db::copyFileSynced(from, to);
    } catch (const DbError& e) {
        return e.message();
    }
    return {};
}
} // namespace

TEST_F(ConnFixture, EveryOpenUsesTheRollbackJournal) {
    EXPECT_EQ(conn.scalar("pragma journal_mode").toString(), "delete");
    EXPECT_EQ(conn.journalModeAtOpen(), "delete");
    conn.exec("insert into t (name) values ('a')");
    conn.exec("pragma journal_mode = wal"); // as another tool might leave it
    conn.exec("insert into t (name) values ('b')");
    conn.close();
    Connection again;
    again.open(file, "k3y");
    EXPECT_EQ(again.journalModeAtOpen(), "wal");
    EXPECT_EQ(again.scalar("pragma journal_mode").toString(), "delete");
    EXPECT_EQ(again.scalar("select count(*) from t").toInt(), 2);
    again.close();
    // Leaving WAL mode moves its contents into the main file and removes both side files;
    // otherwise a copy of the main file alone could lack the second row.
    EXPECT_FALSE(QFile::exists(file + "-wal"));
    EXPECT_FALSE(QFile::exists(file + "-shm"));
    // The mode is stored in the file: a plain copy of the main file holds every commit.
    const QString copy = dir.filePath("plain.vqb");
    kelb::db::copyFileSynced(file, copy);
    Connection c;
    c.open(copy, "k3y");
    EXPECT_EQ(c.journalModeAtOpen(), "delete");
    EXPECT_EQ(c.scalar("select count(*) from t").toInt(), 2);
}

TEST_F(ConnFixture, NewFilesAndCopiesAreTheOwnersOnly) {
    // Under this mask a file created with the usual 0666 would end as 0644, so 0600 below must
    // come from the code that makes the files. The mask belongs to the whole process and is put
    // back before the checks.
    const mode_t old = ::umask(022);
    Connection made;
    made.create(dir.filePath("new.vqd"), "k3y");
    made.exec("create table x (a)");
    made.transaction([&] { made.exec("insert into x values (1)"); });
    conn.exec("insert into t (name) values ('a')");
    conn.copyTo(dir.filePath("copy.vqb"), false);
    conn.copyTo(dir.filePath("compact.vqd"), true);
    kelb::db::copyFileSynced(file, dir.filePath("plain.vqb"));
    ::umask(old);
    for (const char* f : {"t.vqd", "new.vqd", "copy.vqb", "compact.vqd", "plain.vqb"})
        EXPECT_EQ(modeOf(dir.filePath(f)), 0600u) << f;
}

// Only regular files are copied; anything else is refused at once, without a read.
TEST_F(ConnFixture, CopiesRefuseWhatIsNoRegularFile) {
    // Opening a FIFO for reading normally waits for a writer, and /dev/zero never ends, so a copy
    // that did not look at the file type first would hang here. The one second limit below catches
    // that.
    const QString fifo = dir.filePath("pipe.vqb");
    ASSERT_EQ(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);
    const QString linkToDevice = dir.filePath("zero.vqb");
    ASSERT_TRUE(QFile::link("/dev/zero", linkToDevice));
    const QString linkToFile = dir.filePath("link.vqb");
    ASSERT_TRUE(QFile::link(file, linkToFile));
    const struct {
        const char* name;
        QString from;
    } refused[] = {{"a FIFO", fifo},
                   {"a device", "/dev/zero"},
                   {"a link to a device", linkToDevice},
                   {"a folder", dir.path()}};
    for (const auto& c : refused) {
        QElapsedTimer clock;
        clock.start();
        const QString target = dir.filePath("out.vqb");
        const QString error = copyError(c.from, target);
        EXPECT_LT(clock.elapsed(), 1000) << c.name;
        EXPECT_FALSE(error.isEmpty()) << c.name;
        EXPECT_FALSE(QFile::exists(target)) << c.name;
    }
    EXPECT_TRUE(copyError(fifo, dir.filePath("o.vqb")).contains("不是普通文件"));
    // A link to a regular file is followed.
    EXPECT_TRUE(copyError(linkToFile, dir.filePath("followed.vqb")).isEmpty());
    EXPECT_EQ(QFile(dir.filePath("followed.vqb")).size(), QFile(file).size());
}

TEST_F(ConnFixture, CopiesReportReadErrorsShortCopiesAndAFullDisk) {
    // Reading /proc/self/mem at its start fails with an I/O error.
    const QString readError = copyError("/proc/self/mem", dir.filePath("mem.vqb"));
    EXPECT_TRUE(readError.startsWith("读取文件")) << readError.toStdString();
    EXPECT_FALSE(QFile::exists(dir.filePath("mem.vqb")));
    // A file whose content is not the size it states.
    const QString shortCopy = copyError("/proc/self/status", dir.filePath("status.vqb"));
    // Files under /proc state a size of 0 yet give text when read, so the bytes copied cannot
    // match the stated size.
    EXPECT_TRUE(shortCopy.startsWith("复制不完整")) << shortCopy.toStdString();
    EXPECT_FALSE(QFile::exists(dir.filePath("status.vqb")));
    // An existing target is never written over or through.
    QFile existing(dir.filePath("there.vqb"));
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    existing.write("keep");
    existing.close();
    EXPECT_FALSE(copyError(file, existing.fileName()).isEmpty());
    // Still the 4 bytes of "keep".
    EXPECT_EQ(QFile(existing.fileName()).size(), 4);
    // A full disk says so.
    const int in = ::open(QFile::encodeName(file).constData(), O_RDONLY);
    const int full = ::open("/dev/full", O_WRONLY);
    ASSERT_GE(in, 0);
    ASSERT_GE(full, 0);
    try {
        // /dev/full can be opened but every write to it fails with ENOSPC. The call takes
        // descriptors that are already open, which lets the test use a device as target; the test
        // closes both itself.
        kelb::db::detail::copyData(in, full, file, "/dev/full");
        ADD_FAILURE() << "copied onto a full disk";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.message().contains("磁盘空间已满")) << e.message().toStdString();
    }
    ::close(in);
    ::close(full);
    EXPECT_EQ(kelb::db::fileErrorText(ENOSPC), "磁盘空间已满");
}

TEST_F(ConnFixture, CopyToRemovesWhatAnInterruptedCopyLeft) {
    conn.exec("insert into t (name) values ('a')");
    const QString compacted = dir.filePath("kelb1.vqd");
    // SQLite looks for a "-journal" file beside a database it opens, so both leftovers must be out
    // of the way before a new copy is built under the same name.
    for (const char* suffix : {".part", ".part-journal"}) {
        QFile f(compacted + suffix);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(5000, 'j'));
    }
    conn.copyTo(compacted, true);
    EXPECT_FALSE(QFile::exists(compacted + ".part"));
    EXPECT_FALSE(QFile::exists(compacted + ".part-journal"));
    Connection c;
    c.open(compacted, "k3y");
    EXPECT_EQ(c.scalar("select count(*) from t").toInt(), 1);
}
