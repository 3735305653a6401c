// Creating a new database and a new installation: seed rows, encryption, refusals, and failures that must
// leave nothing behind.
#include "platform/core/installation.h"
#include "platform/core/password.h"
#include "platform/db/connection.h"
#include "schema/catalogue.h"
#include "schema/newdb.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <csignal>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <optional>
#include <sys/resource.h>
#include <unistd.h>

using kelb::db::Connection;
using kelb::db::DbError;
namespace schema = kelb::schema;
namespace pw = kelb::password;

// Readable failure output for Qt strings (found by argument-dependent lookup).
inline void PrintTo(const QString& s, std::ostream* os) {
    *os << '"' << s.toStdString() << '"';
}

namespace {

// Creates databases and whole installations in temporary folders, then examines them from outside:
// through a fresh connection, as raw bytes, with the command line tools, and by folder listings
// and file modes. Failure tests compare the folder before and after the call, with FileSizeLimit
// standing in for a full disk. The first group of tests calls createDatabase with this key and
// password; the second calls createInstallation, which picks or reuses the key itself, so those
// tests read it back from the settings file or supply it there beforehand.
const QString kKey = QStringLiteral("k3yk3yk3yk3y");
const QString kPassword = QStringLiteral("Init-秘密-42");

// Hidden and system entries are included so that a leftover temporary file or journal shows up.
// The listing does not go into subfolders, which need a call of their own.
QStringList entries(const QString& folder) {
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot,
                                  QDir::Name);
}

// A file that cannot be opened gives the same empty result as an empty file, so a test that
// searches the bytes must first make sure there are some.
QByteArray bytesOf(const QString& file) {
    QFile f(file);
    return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
}

// Collects the first column of each row as text, in the order the query returns them.
QStringList column(Connection& conn, const QString& sql) {
    kelb::db::Statement st(conn, sql);
    QStringList out;
    while (st.next())
        out << st.value(0).toString();
    return out;
}

// Writes beyond `bytes` fail as on a full disk while the guard lives.
class FileSizeLimit {
public:
    // The limit holds for the whole process, not for one file, so a guard should live just around
    // the call under test.
    explicit FileSizeLimit(rlim_t bytes) {
        ::getrlimit(RLIMIT_FSIZE, &m_saved);
        // By default the kernel ends a process that writes past the limit with SIGXFSZ. With the
        // signal ignored the write fails with an error instead, which the code under test can
        // handle.
        m_oldHandler = std::signal(SIGXFSZ, SIG_IGN);
        rlimit limited = m_saved;
        // Lowers the soft limit alone; the hard limit stays, so the destructor can raise the soft
        // one again without privileges.
        limited.rlim_cur = bytes;
        ::setrlimit(RLIMIT_FSIZE, &limited);
    }
    // Puts the limit back before the signal handler, so no write can meet the low limit with the
    // default action in force.
    ~FileSizeLimit() {
        ::setrlimit(RLIMIT_FSIZE, &m_saved);
        std::signal(SIGXFSZ, m_oldHandler);
    }

private:
    rlimit m_saved{};
    void (*m_oldHandler)(int) = SIG_DFL;
};

struct NewDbTest : ::testing::Test {
    QTemporaryDir dir;
    // Built from dir, so it must be declared after it; members are initialised in declaration
    // order.
    QString file = dir.filePath("kelb.vqd");
};

} // namespace

TEST_F(NewDbTest, SeedRows) {
    schema::createDatabase(file, kKey, kPassword);
    Connection conn;
    conn.open(file, kKey);

    EXPECT_EQ(column(conn, "select 操作人员 from 操作人员"), QStringList{"超级用户"});
    const QVariant stored = conn.scalar("select 操作密码 from 操作人员 where 操作人员 = '超级用户'");
    EXPECT_TRUE(pw::isHashed(stored.toString())) << "the initial password is stored hashed";
    // Hashed tells more than a plain yes: the password matched, and it matched against a stored
    // hash.
    EXPECT_EQ(pw::check(stored, kPassword), pw::Match::Hashed);
    EXPECT_EQ(pw::check(stored, "wrong"), pw::Match::No);

    EXPECT_EQ(conn.scalar("select count(*) from 用户信息").toInt(), 1);
    // Comparing with '' also rules out NULL, because NULL = '' is not true in SQL and the row
    // would then not be counted.
    EXPECT_EQ(
        conn.scalar("select count(*) from 用户信息 where 用户名称 = '' and 联系电话 = '' and 电子邮箱 = '' "
                    "and 公司网址 = '' and 联系地址 = '' and 图片路径 = ''")
            .toInt(),
        1);

    EXPECT_EQ(column(conn, "select 客户名称 from 客户"), QStringList{"普通客户"});
    EXPECT_EQ(conn.scalar("select 我方应收金额 from 客户").toDouble(), 0.0);
    EXPECT_EQ(column(conn, "select 供货商名称 from 供货商"), QStringList{"普通供货商"});
    EXPECT_EQ(conn.scalar("select 我方应付金额 from 供货商").toDouble(), 0.0);

    // The catalogue in catalogue order (the rights grid shows it in table order).
    kelb::db::Statement st(conn, "select 系统功能类别, 系统功能名称 from 操作权限集合表 order by rowid");
    size_t i = 0;
    const auto& functions = schema::guardedFunctions();
    while (st.next()) {
        // Stops the test before a surplus row would index past the end of the catalogue.
        ASSERT_LT(i, functions.size());
        EXPECT_EQ(st.value(0).toString(), functions[i].group);
        EXPECT_EQ(st.value(1).toString(), functions[i].name);
        ++i;
    }
    // The loop accepts a table that ends early, so the total is checked separately.
    EXPECT_EQ(i, 31u);
    EXPECT_EQ(conn.scalar("select count(*) from 工作人员操作权限").toInt(), 0);
    // The query would fail on a missing table, so this shows that the tables exist as well as that
    // they are empty.
    for (const char* empty : {"单据汇总", "商品信息", "仓库", "员工信息", "批号库存", "临时单据"})
        EXPECT_EQ(conn.scalar(QStringLiteral("select count(*) from \"%1\"").arg(empty)).toInt(), 0) << empty;
}

TEST_F(NewDbTest, InitialPasswordIsStoredTrimmed) {
    schema::createDatabase(file, kKey, "  abc  ");
    Connection conn;
    conn.open(file, kKey);
    const QVariant stored = conn.scalar("select 操作密码 from 操作人员");
    EXPECT_EQ(pw::check(stored, "abc"), pw::Match::Hashed);
    // The check itself does not trim: the padded text that was given at creation no longer matches
    // the stored abc.
    EXPECT_EQ(pw::check(stored, "  abc  "), pw::Match::No);
}

TEST_F(NewDbTest, EncryptedWithTheKeyOnly) {
    schema::createDatabase(file, kKey, kPassword);
    Connection conn;
    // Differs from the real key in its last character alone.
    EXPECT_THROW(conn.open(file, "k3yk3yk3yk3x"), DbError);
    EXPECT_THROW(conn.open(file, ""), DbError);
    // The same Connection object must open normally after two failed attempts.
    conn.open(file, kKey);
    EXPECT_EQ(conn.scalar("select count(*) from 操作权限集合表").toInt(), 31);
    conn.close();

    const QByteArray bytes = bytesOf(file);
    // Without this an unreadable file would pass all the checks below, since empty bytes contain
    // nothing.
    ASSERT_FALSE(bytes.isEmpty());
    // An unencrypted SQLite file begins with this text.
    EXPECT_FALSE(bytes.startsWith("SQLite format 3"));
    // One sample of each kind of content: the key, the password, a seeded value, a table name from
    // the schema and the marker of the password hash.
    for (const QString& clear : {kKey, kPassword, QStringLiteral("超级用户"),
                                 QStringLiteral("操作权限集合表"), QStringLiteral("argon2id")})
        EXPECT_FALSE(bytes.contains(clear.toUtf8())) << "found in clear: " << clear.toStdString();
    EXPECT_EQ(entries(dir.path()), QStringList{"kelb.vqd"}) << "no temporary file or journal is left";
}

TEST_F(NewDbTest, PlainSqliteCannotReadIt) {
    const QString sqlite = QStandardPaths::findExecutable("sqlite3");
    if (sqlite.isEmpty()) GTEST_SKIP() << "the sqlite3 command line tool is not installed";
    schema::createDatabase(file, kKey, kPassword);
    QProcess p;
    p.start(sqlite, {file, "select count(*) from sqlite_master;"});
    ASSERT_TRUE(p.waitForFinished(10000));
    // The tool starts normally even on such a file; the failure appears when the query first reads
    // it.
    EXPECT_NE(p.exitCode(), 0);
    EXPECT_TRUE(p.readAllStandardError().contains("not a database"));
}

TEST_F(NewDbTest, SqlcipherCommandLineReadsItWithTheKey) {
    const QString sqlcipher = QStandardPaths::findExecutable("sqlcipher");
    if (sqlcipher.isEmpty()) GTEST_SKIP() << "the sqlcipher command line tool is not installed";
    schema::createDatabase(file, kKey, kPassword);
    QProcess p;
    p.start(sqlcipher, {file});
    // The script that follows sets the key and page size ahead of its first select, because the
    // first read already needs both to decrypt a page.
    ASSERT_TRUE(p.waitForStarted(10000));
    // The key goes through the tool's input, never its arguments.
    p.write(("PRAGMA key = '" + kKey +
             "';\nPRAGMA cipher_page_size = 4096;\nselect count(*) from 操作权限集合表;\n"
             "select 系统功能名称 from 操作权限集合表 where rowid = 1;\n")
                .toUtf8());
    // Ends the tool's input so that it quits; otherwise it would wait for more and the next line
    // would time out after ten seconds.
    p.closeWriteChannel();
    ASSERT_TRUE(p.waitForFinished(10000));
    EXPECT_EQ(p.exitCode(), 0) << p.readAllStandardError().toStdString();
    EXPECT_EQ(QString::fromUtf8(p.readAllStandardOutput()).split('\n', Qt::SkipEmptyParts),
              (QStringList{"31", "挂号收费"}));
}

TEST_F(NewDbTest, RefusalsLeaveEverythingAsItWas) {
    QFile existing(file);
    ASSERT_TRUE(existing.open(QIODevice::WriteOnly));
    // Not a database at all, so any attempt to open, replace or initialise the file would change
    // or trip over these bytes.
    existing.write("an earlier database");
    existing.close();

    struct Case {
        const char* what;
        QString file, key, password;
        const char* message;
    };
    // Each row breaks one condition and names a word its message must contain, so a refusal for
    // another reason fails the test. The blank password counts as empty because passwords are
    // trimmed.
    const Case cases[] = {
        {"existing target", file, kKey, kPassword, "已存在"},
        {"missing folder", dir.filePath("missing/kelb.vqd"), kKey, kPassword, "不存在"},
        {"empty key", dir.filePath("other.vqd"), "", kPassword, "数据库密码"},
        {"blank password", dir.filePath("other.vqd"), kKey, "   ", "初始密码"},
    };
    for (const Case& c : cases) {
        try {
            schema::createDatabase(c.file, c.key, c.password);
            // Records the failure without leaving the loop, so the remaining cases still run.
            ADD_FAILURE() << c.what << ": not refused";
        } catch (const DbError& e) {
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.message))) << c.what << ": " << e.what();
        }
        // Checked after each case: other.vqd must not appear, and the earlier file must be the
        // sole entry.
        EXPECT_EQ(entries(dir.path()), QStringList{"kelb.vqd"}) << c.what;
        EXPECT_EQ(bytesOf(file), "an earlier database") << c.what;
    }
}

TEST_F(NewDbTest, FullDiskLeavesNoHalfWrittenFile) {
    {
        // 16 * 1024 = 16384 bytes, four pages of 4096, which is too little for the tables and seed
        // rows, so creation breaks off partway through writing.
        FileSizeLimit full(16 * 1024);
        EXPECT_THROW(schema::createDatabase(file, kKey, kPassword), DbError);
    }
    EXPECT_TRUE(entries(dir.path()).isEmpty()) << entries(dir.path()).join(' ').toStdString();
    // And once there is room, the same call succeeds.
    schema::createDatabase(file, kKey, kPassword);
    EXPECT_EQ(entries(dir.path()), QStringList{"kelb.vqd"});
}

TEST_F(NewDbTest, UnwritableFolderLeavesNothing) {
    if (::geteuid() == 0)
        GTEST_SKIP() << "root writes into read-only folders; the full-disk case covers this";
    const QString folder = dir.filePath("ro");
    ASSERT_TRUE(QDir().mkpath(folder));
    // Read and execute without write: the folder can be entered and listed, but no file can be
    // created in it.
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::ExeOwner);
    EXPECT_THROW(schema::createDatabase(folder + "/kelb.vqd", kKey, kPassword), DbError);
    EXPECT_TRUE(entries(folder).isEmpty());
    // Gives write permission back so that the temporary folder can be cleared, even if the test
    // left something inside.
    QFile::setPermissions(folder, QFileDevice::ReadOwner | QFileDevice::WriteOwner | QFileDevice::ExeOwner);
}

TEST_F(NewDbTest, CreationTakesLessThanASecond) {
    QElapsedTimer timer;
    timer.start();
    schema::createDatabase(file, kKey, kPassword);
    // Milliseconds of real time, covering key setup, tables, seed rows and password hashing
    // together; a heavily loaded machine counts against the limit too.
    EXPECT_LT(timer.elapsed(), 1000);
}

// ---- installations -------------------------------------------------------------------------------

namespace {
struct InstallTest : ::testing::Test {
    QTemporaryDir dir;
    // The temporary folder plays the program folder. The two paths below are where
    // createInstallation is expected to put its files, worked out apart from its result.
    QString program = dir.path();
    QString dbFile = dir.filePath("data/kelb.vqd");
    QString settingsFile = dir.filePath("kelb-install.conf");
};
} // namespace

TEST_F(InstallTest, NewInstallationHoldsAFreshKeyAndADatabaseOpeningWithIt) {
    const schema::InstallResult r = schema::createInstallation(program, kPassword);
    EXPECT_EQ(r.databaseFile, dbFile);
    EXPECT_EQ(r.settingsFile, settingsFile);
    EXPECT_FALSE(r.keyReused);

    const auto settings = kelb::InstallationSettings::load(settingsFile);
    // Twelve lower-case letters or digits from start to end, so nothing in the key needs quoting.
    EXPECT_TRUE(QRegularExpression("^[a-z0-9]{12}$").match(settings.databaseKey).hasMatch());
    EXPECT_EQ(settings.autoBackupFolder, kelb::InstallationSettings::defaultAutoBackupFolder());
    const auto perms = QFile::permissions(settingsFile);
    // Masks out the group and other bits for reading and writing; the result must be empty
    // whatever the owner's own bits are.
    EXPECT_EQ(perms & (QFileDevice::ReadGroup | QFileDevice::WriteGroup | QFileDevice::ReadOther |
                       QFileDevice::WriteOther),
              QFileDevice::Permissions())
        << "the settings file is for its owner only";

    Connection conn;
    conn.open(dbFile, settings.databaseKey);
    EXPECT_EQ(pw::check(conn.scalar("select 操作密码 from 操作人员"), kPassword), pw::Match::Hashed);
    conn.close();
    EXPECT_FALSE(bytesOf(dbFile).contains(settings.databaseKey.toUtf8()));
    EXPECT_EQ(entries(program), (QStringList{"data", "kelb-install.conf"}));
    EXPECT_EQ(entries(dir.filePath("data")), QStringList{"kelb.vqd"});

    // Another installation gets another key.
    QTemporaryDir other;
    schema::createInstallation(other.path(), kPassword);
    // With 36 possible characters in 12 places, two random keys being equal by chance can be ruled
    // out in practice.
    EXPECT_NE(kelb::InstallationSettings::load(other.filePath("kelb-install.conf")).databaseKey,
              settings.databaseKey);
}

TEST_F(InstallTest, FilesAndFoldersMadeAreTheOwnersOnly) {
    // A umask of 022 would leave ordinary new files at 0644 and folders at 0755, so the tighter
    // modes expected below must come from the code under test and not from the environment.
    const mode_t old = ::umask(022);
    schema::createInstallation(program, kPassword);
    ::umask(old);
    const auto modeOf = [](const QString& path) {
        // The mask 07777 drops the file type bits and keeps the permissions. A path that cannot be
        // examined gives 0, which matches none of the expected modes.
        struct stat st {};
        return ::stat(QFile::encodeName(path).constData(), &st) == 0 ? unsigned(st.st_mode & 07777) : 0u;
    };
    EXPECT_EQ(modeOf(dir.filePath("data")), 0700u);
    EXPECT_EQ(modeOf(dbFile), 0600u);
    EXPECT_EQ(modeOf(settingsFile), 0600u);
}

TEST_F(InstallTest, RefusesAnExistingDatabaseAndChangesNothing) {
    schema::createInstallation(program, kPassword);
    const QByteArray settingsBefore = bytesOf(settingsFile), dbBefore = bytesOf(dbFile);
    try {
        // A different password, so that a database written again would not go unnoticed.
        schema::createInstallation(program, "another");
        FAIL() << "an existing database must not be replaced";
    } catch (const DbError& e) {
        EXPECT_TRUE(e.message().contains("已存在")) << e.what();
    }
    // A new key in the settings would make the existing database unreadable, so both files have to
    // stay the same byte for byte.
    EXPECT_EQ(bytesOf(settingsFile), settingsBefore) << "the key of the existing database is kept";
    EXPECT_EQ(bytesOf(dbFile), dbBefore);
}

TEST_F(InstallTest, KeepsTheKeyOfExistingSettings) {
    // Settings without a database, as when the data folder has been lost; the values are the key
    // and the backup folder.
    kelb::InstallationSettings earlier{"abcdef123456", "/srv/backup"};
    ASSERT_TRUE(earlier.save(settingsFile));
    const QByteArray before = bytesOf(settingsFile);
    const schema::InstallResult r = schema::createInstallation(program, kPassword);
    EXPECT_TRUE(r.keyReused);
    // The settings are not even rewritten with equal content in another form.
    EXPECT_EQ(bytesOf(settingsFile), before);
    Connection conn;
    EXPECT_NO_THROW(conn.open(dbFile, "abcdef123456")) << "backups made under the old key stay readable";
}

TEST_F(InstallTest, FailuresLeaveTheFolderAsItWas) {
    struct Case {
        const char* what;
        bool settingsBefore;
        bool dataFolderBefore;
    };
    // The starting states differ in what existed beforehand, because cleaning up must remove what
    // the call made and keep what was already there.
    for (const Case& c : {Case{"fresh folder", false, false}, Case{"settings kept", true, false},
                          Case{"data folder kept", false, true}}) {
        QTemporaryDir folder;
        const QString settings = folder.filePath("kelb-install.conf");
        if (c.settingsBefore) {
            ASSERT_TRUE((kelb::InstallationSettings{"abcdef123456", "/srv/b"}).save(settings));
        }
        if (c.dataFolderBefore) {
            ASSERT_TRUE(QDir().mkpath(folder.filePath("data")));
        }
        const QStringList before = entries(folder.path());
        const QByteArray settingsBytes = bytesOf(settings);
        {
            // The small settings file fits within 16 KiB and the database does not, so the failure
            // falls on the database.
            FileSizeLimit full(16 * 1024);
            EXPECT_THROW(schema::createInstallation(folder.path(), kPassword), DbError) << c.what;
        }
        EXPECT_EQ(entries(folder.path()), before) << c.what;
        // Where no settings existed both sides are empty; the folder listing above is what shows
        // that none were left.
        EXPECT_EQ(bytesOf(settings), settingsBytes) << c.what;
        if (c.dataFolderBefore) {
            // The listing of the outer folder shows just that data is still there, so its content
            // is checked separately.
            EXPECT_TRUE(entries(folder.filePath("data")).isEmpty()) << c.what;
        }
    }
}

TEST_F(InstallTest, RefusesBeforeWritingAnything) {
    // A missing program folder is refused, not created.
    EXPECT_THROW(schema::createInstallation(dir.filePath("missing"), kPassword), DbError);
    // Spaces and tabs alone count as no password, and the check must come before the data folder
    // or the settings are made.
    EXPECT_THROW(schema::createInstallation(program, " \t "), DbError);
    EXPECT_TRUE(entries(program).isEmpty());
}
