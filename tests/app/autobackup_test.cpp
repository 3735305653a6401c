// The automatic backup on exit: the copy, its name, and which old copies go.
#include "app/shell/autobackup.h"
#include "platform/core/clock.h"
#include "platform/core/installation.h"
#include "platform/core/paths.h"
#include "tests/support/testdb.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QElapsedTimer>
#include <QTimeZone>

using namespace kelb;

namespace {

// Runs AutoBackup against a real database file and a folder on disk, then checks the folder's
// entries, the outcome it returns and the prompts shown. The backup folder reaches AutoBackup
// through the installation settings file, so useFolder must come before the backup. AutoBackup
// closes the database, and a test that goes on working with it has to open it again. The fixed
// clock decides the copy's name and the cut-off day, while the age of old copies comes from the
// file system, which knows nothing of that clock.
class AutoBackupTest : public test::ShellTest {
protected:
    void SetUp() override { useFolder(db.folder() + "/hqbak"); }

    // Loads the settings before changing the one field, so the rest, including the database key,
    // is written back as it was.
    void useFolder(const QString& folder) {
        m_folder = folder;
        InstallationSettings s = InstallationSettings::load(paths::installationFile());
        s.autoBackupFolder = folder;
        ASSERT_TRUE(s.save(paths::installationFile()));
    }
    void setToday(const QDate& d) { clock::setFixedNow(QDateTime(d, QTime(18, 0))); }
    QString file(const QString& name) const { return m_folder + "/" + name; }
    // Makes missing parent folders as well, so a name with a slash in it also creates the folder.
    void touch(const QString& name) {
        QDir().mkpath(QFileInfo(file(name)).absolutePath());
        QFile f(file(name));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("old copy");
    }
    // Hidden entries are listed too, so a leftover working file under a dotted name would be
    // noticed.
    QStringList entries() const {
        QStringList e = QDir(m_folder).entryList(QDir::AllEntries | QDir::NoDotAndDotDot | QDir::Hidden);
        e.sort();
        return e;
    }
    // The day the file system says a file was made (creation time, else modification time).
    QDate madeOn(const QString& name) const {
        const QFileInfo fi(file(name));
        return backupCopyDate(fi.birthTime(), fi.lastModified());
    }
    QString m_folder;
};

TEST_F(AutoBackupTest, CopiesTheClosedDatabaseUnderTheDaysName) {
    setToday({2024, 3, 15});
    db.addWarehouse("药房");
    const AutoBackupOutcome out = AutoBackup();
    EXPECT_TRUE(out.error.isEmpty()) << out.error.toStdString();
    EXPECT_EQ(out.copy, file("kelb240315.vqb"));
    EXPECT_FALSE(db.dm().mainADOC.isOpen()) << "the connection is closed first";
    EXPECT_TRUE(prompts.shown().empty()) << "a successful backup says nothing";

    // The two files are equal byte for byte, which the closed connection makes possible: nothing
    // writes to the database during the copy.
    QFile a(paths::databaseFile()), b(out.copy);
    ASSERT_TRUE(a.open(QIODevice::ReadOnly) && b.open(QIODevice::ReadOnly));
    EXPECT_EQ(a.readAll(), b.readAll());
    // The copy is a database under the same key.
    db::Connection copy;
    // Opening the copy needs the key from the settings.
    copy.open(out.copy, InstallationSettings::load(paths::installationFile()).databaseKey);
    EXPECT_EQ(copy.scalar("select count(*) from [仓库]").toInt(), 1);
}

TEST_F(AutoBackupTest, SameDayReplacesItsCopy) {
    setToday({2024, 3, 15});
    AutoBackup();
    // The first backup closed the database, so it is opened again before the second warehouse is
    // added.
    db.dm().openDatabase();
    db.addWarehouse("二号库");
    AutoBackup();
    EXPECT_EQ(entries(), QStringList{"kelb240315.vqb"});
    db::Connection copy;
    copy.open(file("kelb240315.vqb"), InstallationSettings::load(paths::installationFile()).databaseKey);
    EXPECT_EQ(copy.scalar("select count(*) from [仓库] where [仓库名称]='二号库'").toInt(), 1);
}

TEST_F(AutoBackupTest, CopiesMadeMoreThanThirtyDaysAgoAreRemoved) {
    // Two names that match, one of them in capitals, then another extension and a folder that
    // merely ends in .vqb.
    touch("kelb.vqb");
    touch("other name.VQB");
    touch("notes.txt");
    touch("folder.vqb/inside.vqb");
    // Days are counted from the date the file system gives the file, because setToday cannot
    // change it.
    const QDate made = madeOn("kelb.vqb");

    // Thirty days after the copies were made they stay.
    setToday(made.addDays(30));
    AutoBackupOutcome out = AutoBackup();
    EXPECT_TRUE(out.removed.isEmpty());
    // The four entries made above and the new copy.
    EXPECT_EQ(entries().size(), 5);

    // One day later every .vqb file goes, whatever its name (the copy written a moment ago on the clock's
    // day 30 too, since the file system dates it today); the new copy, other files and folders stay.
    setToday(made.addDays(31));
    out = AutoBackup();
    // The order in which copies are removed is not fixed, so both lists are sorted before they are
    // compared.
    out.removed.sort();
    QStringList removed = {"kelb.vqb", "other name.VQB", autoBackupName(made.addDays(30))};
    removed.sort();
    EXPECT_EQ(out.removed, removed);
    QStringList expected = {autoBackupName(made.addDays(31)), "folder.vqb", "notes.txt"};
    expected.sort();
    EXPECT_EQ(entries(), expected);
    EXPECT_TRUE(QFile::exists(file("folder.vqb/inside.vqb")));
}

TEST_F(AutoBackupTest, FailedCopyIsReportedAndRemovesNothing) {
    touch("kelb.vqb");
    // At 60 days the old copy is well past the limit, so it survives solely because removal waits
    // for a successful copy; otherwise a failed backup could cost the last good one.
    setToday(madeOn("kelb.vqb").addDays(60));
    // A folder in the place of today's copy: the copy cannot be put there.
    const QString today = autoBackupName(clock::today());
    // The entry inside keeps the folder from being empty, so a rename cannot replace it.
    QDir().mkpath(file(today + "/blocker"));
    const AutoBackupOutcome out = AutoBackup();
    EXPECT_TRUE(out.copy.isEmpty());
    EXPECT_FALSE(out.error.isEmpty());
    EXPECT_TRUE(out.removed.isEmpty());
    EXPECT_TRUE(QFile::exists(file("kelb.vqb")));
    ASSERT_EQ(prompts.shown().size(), 1u);
    EXPECT_EQ(prompts.shown()[0].icon, ui::Icon::Error);
    EXPECT_TRUE(prompts.last().startsWith("自动备份失败")) << prompts.last().toStdString();
    // The copy is written under its name plus .part first, and a failure must not leave that
    // behind.
    EXPECT_FALSE(QFile::exists(file(today + ".part")));
}

TEST_F(AutoBackupTest, FolderThatCannotBeMadeIsReported) {
    QFile plain(db.folder() + "/a-file");
    ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
    plain.close();
    // The path runs through a plain file, so the folder cannot be created whatever the
    // permissions.
    useFolder(db.folder() + "/a-file/hqbak");
    const AutoBackupOutcome out = AutoBackup();
    EXPECT_TRUE(out.copy.isEmpty());
    EXPECT_EQ(prompts.shown().size(), 1u);
    EXPECT_TRUE(out.error.contains("a-file/hqbak")) << out.error.toStdString();
}

TEST_F(AutoBackupTest, FolderAndCopiesAreTheOwnersOnlyAndUnfinishedCopiesGo) {
    setToday({2024, 3, 15});
    useFolder(db.folder() + "/new/hqbak");
    AutoBackupOutcome out;
    {
        // A umask of 022 would by itself give folders 0755 and files 0644, so the tighter modes
        // checked below must come from the backup code.
        test::Umask open(022);
        out = AutoBackup();
    }
    ASSERT_TRUE(out.error.isEmpty()) << out.error.toStdString();
    // The parent folder was missing too, and it gets the same mode as the backup folder.
    for (const QString& folder : {db.folder() + "/new", m_folder})
        EXPECT_EQ(test::modeOf(folder), 0700u) << folder.toStdString();
    EXPECT_EQ(test::modeOf(out.copy), 0600u);

    // A copy killed on another day left its part file; the next exit removes it.
    touch("kelb240310.vqb.part");
    // Part files go whatever day their name bears, today's included, and without waiting for the
    // thirty days.
    touch("kelb240315.vqb.part");
    db.dm().openDatabase();
    out = AutoBackup();
    EXPECT_TRUE(out.error.isEmpty());
    EXPECT_EQ(entries(), QStringList{"kelb240315.vqb"});
}

TEST_F(AutoBackupTest, ADatabaseThatIsNoRegularFileIsNotCopied) {
    setToday({2024, 3, 15});
    touch("kelb.vqb");
    db.dm().closeDatabase();
    const QString moved = db.folder() + "/kept.vqd";
    ASSERT_TRUE(QFile::rename(paths::databaseFile(), moved));
    // /dev/zero never reaches an end, so a copy that just read on would not stop; the one-second
    // limit below shows that the file is refused before any copying.
    ASSERT_TRUE(QFile::link("/dev/zero", paths::databaseFile()));
    QElapsedTimer clock;
    clock.start();
    const AutoBackupOutcome out = AutoBackup();
    EXPECT_LT(clock.elapsed(), 1000);
    EXPECT_TRUE(out.copy.isEmpty());
    EXPECT_TRUE(out.error.contains("不是普通文件")) << out.error.toStdString();
    EXPECT_EQ(entries(), QStringList{"kelb.vqb"});
    ASSERT_EQ(prompts.shown().size(), 1u);
    // Removes the link and not its target, so the real database can go back to its path.
    QFile::remove(paths::databaseFile());
    ASSERT_TRUE(QFile::rename(moved, paths::databaseFile()));
}

TEST(AutoBackupRules, NameAndCopyDate) {
    EXPECT_EQ(autoBackupName({2024, 3, 15}), "kelb240315.vqb");
    // Year, month and day take two digits each, with zeros in front: 2009-12-01 gives 091201.
    EXPECT_EQ(autoBackupName({2009, 12, 1}), "kelb091201.vqb");

    const QTimeZone beijing(8 * 3600);
    // At eight hours ahead of UTC, 23:30 on 1 May is 15:30 UTC and 01:00 on 2 May is 17:00 UTC on
    // 1 May, so both give the same date.
    const QDateTime lateEvening(QDate(2024, 5, 1), QTime(23, 30), beijing);
    const QDateTime earlyMorning(QDate(2024, 5, 2), QTime(1, 0), beijing);
    const QDateTime modified(QDate(2024, 4, 20), QTime(12, 0), QTimeZone::utc());
    // The creation time counts, as its UTC date.
    EXPECT_EQ(backupCopyDate(lateEvening, modified), QDate(2024, 5, 1));
    EXPECT_EQ(backupCopyDate(earlyMorning, modified), QDate(2024, 5, 1));
    // Without one, the modification time stands in.
    EXPECT_EQ(backupCopyDate(QDateTime(), modified), QDate(2024, 4, 20));
    // The modification time is turned into a UTC date in the same way.
    EXPECT_EQ(backupCopyDate(QDateTime(), earlyMorning), QDate(2024, 5, 1));
}

} // namespace
