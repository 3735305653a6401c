// Backup, restore, compaction and clearing, through their windows and at the level of the file swap.
#include "app/shell/czysz.h"
#include "app/shell/databackup.h"
#include "app/shell/datarestore.h"
#include "app/shell/maintenance.h"
#include "app/shell/openers.h"
#include "app/shell/passwordquestion.h"
#include "app/shell/registershell.h"
#include "app/shell/selectdirecory.h"
#include "app/shell/sjql.h"
#include "app/shell/sjys.h"
#include "app/shell/ysgc.h"
#include "platform/core/installation.h"
#include "platform/core/paths.h"
#include "platform/db/keys.h"
#include "platform/ui/datagrid.h"
#include "platform/ui/foldertree.h"
#include "schema/compare.h"
#include "schema/newdb.h"
#include "schema/tables.h"
#include "tests/support/testdb.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QLabel>
#include <QLineEdit>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <csignal>
#include <functional>
#include <sys/stat.h>
#include <unistd.h>

using namespace kelb;
using kelb::test::ShellTest;
using kelb::test::TestDatabase;

namespace {

// These are the complete success texts. Tests compare whole strings with them, and the refusal
// tests require the last prompt to differ from them, so a message reworded in a window has to be
// reworded here too.
const QString kBackupDone = QStringLiteral("恭喜，您已经备份数据成功！");
const QString kRestoreDone = QStringLiteral("恭喜，您已经恢复数据成功！");
const QString kCompactDone = QStringLiteral("恭喜，您已经压缩数据成功！");
const QString kClearDone = QStringLiteral("数据清理完毕！");

// Used to show that a failed operation left a file byte for byte as it was. A file that cannot be
// opened gives an empty array instead of a failure, so the tests that rely on the hash also check
// the database's contents or its folder in other ways.
QByteArray fileHash(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) return {};
    return QCryptographicHash::hash(f.readAll(), QCryptographicHash::Sha256);
}

// Reads the settings file again at each call, so the result is the key stored on disk, independent
// of what an open connection was given.
QString installationKey() {
    return InstallationSettings::load(paths::installationFile()).databaseKey;
}

// Every row of a table as text, in storage order.
QString dumpTable(db::Connection& conn, const QString& table) {
    // The fixed order by rowid makes two dumps comparable as plain text. It also means that a
    // restore or a compaction has to keep the rows in the same storage order for the dumps to
    // match.
    db::Dataset ds(conn, "dump",
                   QStringLiteral("select * from %1 order by rowid").arg(schema::quoteIdentifier(table)));
    ds.open();
    QStringList rows;
    for (int r = 0; r < ds.recordCount(); ++r) {
        QStringList cells;
        // A null is written as a word of its own so that it differs from an empty text: a row
        // holding 1, null and an empty text becomes "1|<null>|".
        for (const QVariant& v : ds.rowValues(r))
            cells << (v.isNull() ? QStringLiteral("<null>") : v.toString());
        rows << cells.join('|');
    }
    return table + ":" + rows.join('\n');
}

// Goes through the declared tables in schema order, so dumps taken from two different databases
// can be compared directly. Tables named in `skip` are left out, which is how the clearing tests
// look at just what has to stay.
QString dumpAll(db::Connection& conn, const QStringList& skip = {}) {
    QStringList out;
    for (const schema::Table& t : schema::tables())
        if (!skip.contains(t.name)) out << dumpTable(conn, t.name);
    return out.join("\n\n");
}

// One row with a value in every column but the autonumber key, distinct per n.
void fillRow(TestDatabase& db, const schema::Table& t, int n) {
    QVariantMap v;
    for (const schema::Column& c : t.columns) {
        switch (c.type) {
        // The key is left out of the insert, so the database numbers the row itself.
        case schema::ColumnType::AutoKey:
            break;
        case schema::ColumnType::Text:
            v.insert(c.name, QStringLiteral("%1-%2").arg(c.name).arg(n));
            break;
        case schema::ColumnType::Date:
            // Adding 10 keeps the day at two digits: n = 0 gives 2024-01-10 and n = 1 gives
            // 2024-01-11. The text is a real date for n from 0 to 21; the seconds below use the
            // same step.
            v.insert(c.name, QStringLiteral("2024-01-%1").arg(n + 10));
            break;
        case schema::ColumnType::Time:
            v.insert(c.name, QStringLiteral("10:00:%1").arg(n + 10));
            break;
        case schema::ColumnType::Integer:
        case schema::ColumnType::YesNo:
            // Rows 0 and 1 together cover both values, 0 and 1.
            v.insert(c.name, n % 2);
            break;
        case schema::ColumnType::Real:
            // The quarter keeps the value from being zero even for n = 0. Rows 0 and 1 hold 0.25
            // and 1.25, which add up to exactly 1.5 in binary floating point, so the totals in the
            // clearing test can be compared with ==.
            v.insert(c.name, n + 0.25);
            break;
        }
    }
    db.insert(t.name, v);
}

// Another installation, as on another machine: its own program folder and key, rows of its own, and a
// backup of its database as its 数据备份 writes it.
struct OtherInstallation {
    // The folder is removed together with this object, so the object must live as long as `backup`
    // is in use.
    QTemporaryDir folder;
    QString key;
    QString backup;
    QString rows; // dumpAll of its database
};

// The statements run after the sample item is added but before the dump and the copy, so `rows`
// and `backup` describe the same state. Callers use them to spoil the database with an extra
// table, a trigger or another journal mode and then expect the backup to be refused for it.
std::unique_ptr<OtherInstallation> otherInstallation(const QStringList& statements = {}) {
    auto other = std::make_unique<OtherInstallation>();
    // The second argument is the password its operator signs in with. The test of where passwords
    // end up types it again after a restore, because the restored operators come from here.
    const schema::InstallResult made = schema::createInstallation(other->folder.path(), "a-pass", "甲机诊所");
    other->key = made.databaseKey;
    db::Connection c;
    c.open(made.databaseFile, other->key);
    c.exec("insert into [商品信息] ([商品编号],[商品名称],[禁用],[库存数量]) values "
           "('A1','甲机的药品','否',12)");
    for (const QString& statement : statements)
        c.exec(statement);
    other->rows = dumpAll(c);
    other->backup = other->folder.filePath("kelb.vqb");
    c.copyTo(other->backup, false);
    return other;
}

// Every file below the folder, recursively, hidden ones included.
QStringList filesBelow(const QString& folder) {
    // Hidden entries have to be asked for, since the iterator otherwise leaves them out and a
    // search for passwords would miss them. The order of the result is not defined.
    QStringList out;
    QDirIterator it(folder, QDir::Files | QDir::Hidden | QDir::System, QDirIterator::Subdirectories);
    while (it.hasNext())
        out << it.next();
    return out;
}

// A new database of ours under `key`, changed by the statements.
QString changedCopy(const QString& folder, const QString& key, const QStringList& statements) {
    // The name is fixed, so a folder can hold one such copy. The refusal test gives each case a
    // scratch folder of its own.
    const QString file = folder + "/changed.vqb";
    schema::createDatabase(file, key, "pw");
    db::Connection c;
    c.open(file, key);
    for (const QString& statement : statements)
        c.exec(statement);
    return file;
}

// The indexes declared after databases were in use, as CREATE statements and by name.
std::vector<schema::SchemaObject> laterIndexes() {
    // Keeps the order in which the schema declares the objects. The two name lists below are both
    // built from this one, so they can be compared as lists without sorting.
    std::vector<schema::SchemaObject> out;
    for (const schema::SchemaObject& o : schema::newDatabaseObjects())
        if (o.addedLater) out.push_back(o);
    return out;
}

// What a database made before the later indexes holds: ours without them.
void dropLaterIndexes(db::Connection& c) {
    // The statement has no "if exists", so the database must hold all the later indexes when this
    // is called.
    for (const schema::SchemaObject& o : laterIndexes())
        c.exec("drop index " + schema::quoteIdentifier(o.name));
}

// The later indexes the database holds, each with the statement that made it.
QStringList heldLaterIndexes(db::Connection& c) {
    QStringList out;
    for (const schema::SchemaObject& o : laterIndexes()) {
        // Looks at the stored CREATE statement as well as the name. An index of the right name
        // over other columns is therefore not counted, and neither is one that is absent.
        const QVariant sql =
            c.scalar("select sql from sqlite_master where type='index' and name=:n", {{"n", o.name}});
        if (sql.toString() == o.sql) out << o.name;
    }
    return out;
}

// The expected value for heldLaterIndexes() when none is lacking, in the same order.
QStringList laterIndexNames() {
    QStringList out;
    for (const schema::SchemaObject& o : laterIndexes())
        out << o.name;
    return out;
}

// Common ground for the window tests. They set a box, clear the recorded prompts, click, and then
// read the prompts and the state of the window. Modal windows that open during a click are
// answered by handlers queued in `modals` beforehand.
class MaintenanceTest : public ShellTest {
protected:
    // The hook is set through a free function and outlives the test that set it. Taking it out
    // here keeps a throwing or capturing hook from firing in the next test, even if an assertion
    // ended this one early.
    void TearDown() override { maintenance::setBeforeRenameHook({}); }

    void addGoods(const QString& code, const QString& name) { db.addGoods(code, name); }
    // A code that is not in the table comes out as empty text, which is how a test sees that a row
    // has gone.
    QString goodsName(const QString& code) {
        return db.scalar("select [商品名称] from [商品信息] where [商品编号]=:c", {{"c", code}}).toString();
    }
    // The data module works: its shared dataset reads the goods item.
    void expectDataModuleWorks(const QString& code) {
        // Goes through the data module's own shared dataset instead of a new one, because that is
        // what has to work again after the connection was closed and the file exchanged. It is
        // closed first so that it runs with the new parameter, and closed again so that it is not
        // left open for the next operation.
        db::Dataset& q = db.dm().ADOQ_spbhxx;
        q.close();
        q.setParam("spbh", code);
        ASSERT_NO_THROW(q.open());
        EXPECT_EQ(q.recordCount(), 1);
        q.close();
        // Proves that the database can be written too. This changes 备注, so a hash or dump taken
        // earlier no longer matches afterwards: compare first and call this helper last, or take
        // the dump anew.
        EXPECT_NO_THROW(
            db.conn().exec("update [商品信息] set [备注]='ok' where [商品编号]=:c", {{"c", code}}));
    }
    // An ASSERT in a helper leaves only the helper, not the test that called it. The visibility
    // checks after a click mean something only because the window was really shown before.
    template <class Form> void showForm(Form& form) {
        form.show();
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&form));
    }
    // Expects the backup to succeed and the window to close itself. The prompts are cleared just
    // before the click and kept afterwards, so the caller can still look at the message's icon.
    QString backupInto(const QString& folder) {
        TbackupForm form;
        showForm(form);
        form.Edit1->setText(folder);
        prompts.clear();
        form.BitBtn1->click();
        EXPECT_EQ(prompts.last(), kBackupDone);
        EXPECT_FALSE(form.isVisible());
        return maintenance::backupFile(folder);
    }
    // Restores `file` through the restore window, as the operator does, expecting it done.
    void restoreThroughWindow(const QString& file) {
        TrestoreForm form;
        showForm(form);
        form.Edit1->setText(file);
        prompts.clear();
        form.BitBtn1->click();
        ASSERT_EQ(prompts.texts(), QStringList{kRestoreDone});
        EXPECT_EQ(prompts.shown().back().icon, ui::Icon::Exclamation);
        EXPECT_FALSE(form.isVisible());
    }
};

// --- backup and restore -------------------------------------------------------------------------

TEST_F(MaintenanceTest, BackupAndRestoreRoundTrip) {
    addGoods("0001", "阿莫西林");
    QTemporaryDir folder;
    const QString file = backupInto(folder.path());
    ASSERT_TRUE(QFile::exists(file));
    EXPECT_EQ(prompts.shown().back().icon, ui::Icon::Exclamation);
    {
        // The copy stays encrypted and opens with the installation's key.
        QFile raw(file);
        ASSERT_TRUE(raw.open(QIODevice::ReadOnly));
        // An unencrypted SQLite file begins with this text and a zero byte, 16 bytes in all, so
        // reading 16 bytes is enough to tell the two apart.
        EXPECT_FALSE(raw.read(16).startsWith("SQLite format 3"));
        db::Connection copy;
        copy.open(file, installationKey());
        EXPECT_EQ(copy.scalar("select count(*) from [商品信息]").toInt(), 1);
    }

    // One row is added and one is changed after the backup, so the restore has to undo both: the
    // count goes back to 1 and the old name returns.
    addGoods("0002", "维生素C");
    db.conn().exec("update [商品信息] set [商品名称]='改名' where [商品编号]='0001'");

    restoreThroughWindow(file);
    EXPECT_EQ(db.count("商品信息"), 1);
    EXPECT_EQ(goodsName("0001"), "阿莫西林");
    expectDataModuleWorks("0001");
    // Only the database itself may be left in the data folder; a temporary copy or a journal would
    // show up in this list.
    EXPECT_EQ(QDir(paths::dataFolder()).entryList(QDir::Files), QStringList{"kelb.vqd"});
}

TEST_F(MaintenanceTest, BackupReplacesTheFolderCopyAndRefusesAFolderThatIsMissing) {
    QTemporaryDir folder;
    addGoods("0001", "甲");
    backupInto(folder.path());
    // The second backup goes over the first in the same folder. Two rows in the copy show that it
    // is the newer one, and the folder listing shows that nothing was kept beside it.
    addGoods("0002", "乙");
    const QString file = backupInto(folder.path());
    {
        db::Connection copy;
        copy.open(file, installationKey());
        EXPECT_EQ(copy.scalar("select count(*) from [商品信息]").toInt(), 2);
    }
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{"kelb.vqb"});

    // A folder typed by the operator is not created for him, in contrast to the default folder,
    // which the first backup makes. A box with only blanks is refused in the same way.
    for (const QString& box : {folder.filePath("missing"), QStringLiteral("  ")}) {
        SCOPED_TRACE(box.toStdString());
        TbackupForm form;
        showForm(form);
        form.Edit1->setText(box);
        prompts.clear();
        form.BitBtn1->click();
        ASSERT_EQ(prompts.shown().size(), 1u);
        EXPECT_NE(prompts.last(), kBackupDone);
        EXPECT_EQ(prompts.shown()[0].icon, ui::Icon::Error);
        EXPECT_TRUE(form.isVisible());
        form.reject();
    }
    EXPECT_FALSE(QFileInfo::exists(folder.filePath("missing")));
}

TEST_F(MaintenanceTest, BackupGoesToTheFolderChosenInTheTreeOrTheDefaultFolder) {
    QTemporaryDir folder;
    TbackupForm form;
    form.prepare();
    EXPECT_EQ(form.Edit1->text(), QDir::toNativeSeparators(paths::defaultBackupFolder()));
    showForm(form);
    // The answer is queued before the click because the modal window opens and closes within the
    // click. In the folder window BitBtn2 cancels and BitBtn1 accepts.
    modals.then<TselctdirectoryForm>([](TselctdirectoryForm& d) { d.BitBtn2->click(); });
    form.BitBtn2->click();
    EXPECT_EQ(form.Edit1->text(), QDir::toNativeSeparators(paths::defaultBackupFolder()))
        << "cancel keeps the box";
    modals.then<TselctdirectoryForm>([&](TselctdirectoryForm& d) {
        EXPECT_EQ(d.windowTitle(), "硬盘备份路径选择");
        ASSERT_TRUE(d.ShellTreeView1->setSelectedPath(folder.path()));
        d.BitBtn1->click();
    });
    form.BitBtn2->click();
    ASSERT_TRUE(modals.done());
    // Both paths are normalized, since the box may write the same folder with other separators or
    // a slash at the end.
    EXPECT_EQ(QDir::cleanPath(form.Edit1->text()), QDir::cleanPath(folder.path()));
    form.BitBtn1->click();
    EXPECT_EQ(prompts.last(), kBackupDone);
    EXPECT_TRUE(QFile::exists(folder.filePath("kelb.vqb")));

    // A fresh installation has no backup folder; the default one is made by the first backup.
    ASSERT_FALSE(QFileInfo::exists(paths::defaultBackupFolder()));
    TbackupForm first;
    first.prepare();
    showForm(first);
    first.BitBtn1->click();
    EXPECT_EQ(prompts.last(), kBackupDone);
    EXPECT_TRUE(QFile::exists(paths::defaultBackupFolder() + "/kelb.vqb"));
}

// One file that must be refused. Each case is run twice, once through maintenance::restore to see
// the kind of failure and once through the window to see what the operator gets.
struct RestoreRefusal {
    const char* name;
    // Prepares the case and returns the text for the file box.
    std::function<QString(const QString& scratch)> box;
    maintenance::Failure failure;
    const char* says = "";     // a part of the message that names the cause
    bool asksPassword = false; // the window asks for another installation's database password (cancelled)
};

TEST_F(MaintenanceTest, RestoreRefusesWhatIsNotOurBackupAndChangesNothing) {
    addGoods("0001", "阿莫西林");
    QDir().mkpath(paths::defaultBackupFolder());
    backupInto(paths::defaultBackupFolder());
    // This row exists only in the live database. If a refused file were put in place after all, or
    // the old backup came back, its name would no longer be found.
    addGoods("0002", "after the backup");
    const QString key = installationKey();
    const RestoreRefusal cases[] = {
        {"the folder the opener put in the box",
         [](const QString&) { return QDir::toNativeSeparators(paths::defaultBackupFolder()); },
         maintenance::Failure::IsFolder},
        {"a missing file", [](const QString& s) { return s + "/none.vqb"; }, maintenance::Failure::Missing},
        {"the database itself", [](const QString&) { return paths::databaseFile(); },
         maintenance::Failure::IsDatabase},
        {"a file that is no database",
         [](const QString& s) {
             QFile f(s + "/text.vqb");
             f.open(QIODevice::WriteOnly);
             // These bytes carry no SQLite header, so they cannot be told from a database
             // encrypted with an unknown key. That is why the window asks for a password here. The
             // file is complete when `f` goes out of scope on return, before the restore reads it.
             f.write(QByteArray(8192, 'x'));
             return f.fileName();
         },
         maintenance::Failure::NotOurDatabase, "", true},
        {"our database under another key",
         [](const QString& s) {
             schema::createDatabase(s + "/other.vqb", "otherkey1234", "pw");
             return s + "/other.vqb";
         },
         maintenance::Failure::NotOurDatabase, "", true},
        {"an unencrypted database, which no installation of ours makes",
         [](const QString& s) {
             QFile f(s + "/plain.vqb");
             f.open(QIODevice::WriteOnly);
             // The length 16 takes in the zero byte that ends the literal, which gives the full
             // SQLite header; with 4080 zero bytes the file is 4096 bytes long. A readable header
             // rules out encryption, so no password is asked for.
             f.write(QByteArray("SQLite format 3", 16) + QByteArray(4080, '\0'));
             return f.fileName();
         },
         maintenance::Failure::NotOurDatabase},
        {"a database of our key without our tables",
         [&](const QString& s) {
             // The key fits, so the file opens, and only the comparison of its tables can turn it
             // down.
             db::Connection c;
             c.create(s + "/foreign.vqb", key);
             c.exec("create table t(x)");
             return s + "/foreign.vqb";
         },
         maintenance::Failure::NotOurDatabase},
        {"our database with a table missing",
         [&](const QString& s) { return changedCopy(s, key, {"drop table [单位]"}); },
         maintenance::Failure::NotOurDatabase},
        {"our database with a trigger",
         [&](const QString& s) {
             // The two literals are joined into a single statement. A trigger that came in with a
             // restored file would go on changing customers and suppliers at later postings, so
             // its mere presence is reason to refuse the file.
             return changedCopy(s, key,
                                {"create trigger wipe after insert on [单据汇总] begin delete from [客户]; "
                                 "update [供货商] set [我方应付金额]=0; end"});
         },
         maintenance::Failure::NotOurDatabase, "多余的触发器：wipe"},
        {"a view in place of a table",
         [&](const QString& s) {
             // The view has the same name and columns as the table, so a query would still
             // succeed. The check has to look at the kind of object and not just at the name.
             return changedCopy(s, key,
                                {"drop table [单位]", "create view [单位] as select 1 as [编号], '' as [单位]"});
         },
         maintenance::Failure::NotOurDatabase, "多余的视图：单位"},
        {"a table without its indexes",
         [&](const QString& s) { return changedCopy(s, key, {"drop index [ix_商品信息_商品编号]"}); },
         maintenance::Failure::NotOurDatabase, "缺少索引：ix_商品信息_商品编号"},
        {"a later index made otherwise",
         [&](const QString& s) {
             // The same name over fewer columns: the original also covers 成本价. A later index may
             // be absent, but if it is present its definition has to match.
             return changedCopy(s, key,
                                {"drop index [ix_商品信息_商品编号_成本价]",
                                 "create index [ix_商品信息_商品编号_成本价] on [商品信息] ([商品编号])"});
         },
         maintenance::Failure::NotOurDatabase, "索引 ix_商品信息_商品编号_成本价 的定义与本系统不同"},
        {"an extra table", [&](const QString& s) { return changedCopy(s, key, {"create table [备用](x)"}); },
         maintenance::Failure::NotOurDatabase, "多余的表：备用"},
        {"a column of another type",
         [&](const QString& s) {
             // Name, columns and key stay as they were and only the type of one column differs, so
             // comparing column names would not find it.
             return changedCopy(s, key, {"drop table [单位]", "create table [单位] ([编号] integer primary key "
                                                           "autoincrement, [单位] blob)"});
         },
         maintenance::Failure::NotOurDatabase, "表 单位 的定义与本系统不同"},
        {"write-ahead journal mode",
         [&](const QString& s) { return changedCopy(s, key, {"pragma journal_mode = wal"}); },
         maintenance::Failure::NotOurDatabase, "日志模式（wal）"},
        {"a FIFO",
         [](const QString& s) {
             ::mkfifo(QFile::encodeName(s + "/pipe.vqb").constData(), 0600);
             return s + "/pipe.vqb";
         },
         maintenance::Failure::CopyFailed, "不是普通文件"},
        {"a device", [](const QString&) { return QStringLiteral("/dev/zero"); },
         maintenance::Failure::CopyFailed, "不是普通文件"},
        {"a link to a device",
         [](const QString& s) {
             // The link has an ordinary name in an ordinary folder. The check must look at what
             // the link points to.
             QFile::link("/dev/zero", s + "/zero.vqb");
             return s + "/zero.vqb";
         },
         maintenance::Failure::CopyFailed, "不是普通文件"},
    };
    const QByteArray before = fileHash(paths::databaseFile());
    for (const RestoreRefusal& c : cases) {
        SCOPED_TRACE(c.name);
        QTemporaryDir scratch;
        const QString box = c.box(scratch.path());
        QElapsedTimer clock;
        clock.start();
        try {
            // Called without a way to ask for a password. A file that does not open with our key
            // is then reported as NotOurDatabase, not as WrongPassword.
            maintenance::restore(db.dm(), box);
            ADD_FAILURE() << "restored";
        } catch (const maintenance::Error& e) {
            EXPECT_EQ(e.failure(), c.failure);
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.says))) << e.message().toStdString();
        }
        // Bounds the time for every case, chiefly for the FIFO and the devices, where a wrong
        // order of checks shows up as waiting and not as a wrong answer.
        EXPECT_LT(clock.elapsed(), 1000);
        TrestoreForm form;
        showForm(form);
        form.Edit1->setText(box);
        prompts.clear();
        // A handler is queued only where a question is expected. The modals.done() check after the
        // click then shows that the question really came.
        if (c.asksPassword) modals.then<PasswordQuestion>([](PasswordQuestion& q) { q.BitBtn2->click(); });
        form.BitBtn1->click();
        EXPECT_TRUE(modals.done());
        ASSERT_EQ(prompts.shown().size(), 1u);
        EXPECT_NE(prompts.last(), kRestoreDone);
        EXPECT_EQ(prompts.shown()[0].icon, ui::Icon::Error);
        EXPECT_TRUE(form.isVisible());
        form.reject();
        EXPECT_EQ(fileHash(paths::databaseFile()), before);
        EXPECT_EQ(QDir(paths::dataFolder()).entryList(QDir::Files), QStringList{"kelb.vqd"});
        EXPECT_EQ(goodsName("0002"), "after the backup");
    }
    // An empty box is refused before anything is touched.
    TrestoreForm form;
    showForm(form);
    form.Edit1->setText("   ");
    prompts.clear();
    form.BitBtn1->click();
    EXPECT_EQ(prompts.texts(), QStringList{"还原文件名称不能为空！"});
    // The cursor goes back to the box that has to be filled.
    EXPECT_EQ(form.focusWidget(), form.Edit1);
    form.reject();
    expectDataModuleWorks("0002");
}

TEST_F(MaintenanceTest, RestoreFileDialogOffersBackupsOfTheBackupFolder) {
    QDir().mkpath(paths::defaultBackupFolder());
    // A real backup has to exist in the folder so that the dialog has a file to select.
    const QString file = backupInto(paths::defaultBackupFolder());
    TrestoreForm form;
    form.prepare();
    showForm(form);
    const QString start = form.Edit1->text();
    modals.then<QFileDialog>([](QFileDialog& d) { d.reject(); });
    form.BitBtn2->click();
    EXPECT_EQ(form.Edit1->text(), start);
    modals.then<QFileDialog>([&](QFileDialog& d) {
        EXPECT_EQ(d.nameFilters(), QStringList{"*.vqb"});
        // Canonical paths are compared because a temporary folder may be reached through a
        // symbolic link, which gives one folder two spellings.
        EXPECT_EQ(QDir(d.directory()).canonicalPath(), QDir(paths::defaultBackupFolder()).canonicalPath());
        d.selectFile(file);
        // accept() is protected in QFileDialog but public in QDialog, hence the cast. The function
        // is virtual, so the file dialog's own version still runs.
        static_cast<QDialog&>(d).accept(); // the dialog's own accept, as its open button calls it
    });
    form.BitBtn2->click();
    ASSERT_TRUE(modals.done());
    EXPECT_EQ(QFileInfo(form.Edit1->text()).canonicalFilePath(), QFileInfo(file).canonicalFilePath());
    prompts.clear();
    form.BitBtn1->click();
    EXPECT_EQ(prompts.texts(), QStringList{kRestoreDone});
}

// The hook runs when the new file is ready and the connection is closed, just before the exchange.
// Throwing there tests the way back: the old file stays, the prepared copy is removed, the
// connection is opened again and the window reports the error.
TEST_F(MaintenanceTest, RestoreFailingBeforeTheRenameLeavesTheDatabaseAsItWas) {
    addGoods("0001", "阿莫西林");
    QTemporaryDir folder;
    const QString file = backupInto(folder.path());
    addGoods("0002", "after the backup");
    const QByteArray before = fileHash(paths::databaseFile());
    maintenance::setBeforeRenameHook([](maintenance::Stage s) {
        EXPECT_EQ(s, maintenance::Stage::RestoreBeforeRename);
        EXPECT_FALSE(kelbDM().mainADOC.isOpen()) << "the connection is closed while the file is swapped";
        // A plain exception instead of a maintenance::Error, so the window must also turn failures
        // it has no kind for into a message.
        throw std::runtime_error("injected");
    });
    TrestoreForm form;
    showForm(form);
    form.Edit1->setText(file);
    prompts.clear();
    form.BitBtn1->click();
    ASSERT_EQ(prompts.shown().size(), 1u);
    EXPECT_NE(prompts.last(), kRestoreDone);
    EXPECT_TRUE(form.isVisible());
    EXPECT_EQ(fileHash(paths::databaseFile()), before);
    EXPECT_EQ(QDir(paths::dataFolder()).entryList(QDir::Files), QStringList{"kelb.vqd"});
    expectDataModuleWorks("0002");
    form.reject();
}

// --- another installation's backup -----------------------------------------------------------------

TEST_F(MaintenanceTest, AnotherInstallationsBackupIsRestoredWithItsDatabasePassword) {
    addGoods("B1", "本机的药品");
    const auto a = otherInstallation();
    const QByteArray backupBefore = fileHash(a->backup);
    TrestoreForm form;
    showForm(form);
    form.Edit1->setText(a->backup);
    prompts.clear();
    modals.then<PasswordQuestion>([&](PasswordQuestion& q) {
        EXPECT_EQ(q.windowTitle(), "数据恢复");
        EXPECT_TRUE(q.Label1->text().contains("另一台电脑")) << q.Label1->text().toStdString();
        EXPECT_EQ(q.Edit1->echoMode(), QLineEdit::Password);
        // As written down on paper: in capitals, with a blank before it.
        QTest::keyClicks(q.Edit1, " " + a->key.toUpper());
        QTest::keyClick(q.Edit1, Qt::Key_Return);
    });
    form.BitBtn1->click();
    EXPECT_TRUE(modals.done());
    ASSERT_EQ(prompts.texts(), QStringList{kRestoreDone});
    EXPECT_FALSE(form.isVisible());
    // Every row of the other installation is here, and the database is this installation's again.
    EXPECT_EQ(dumpAll(db.conn()), a->rows);
    EXPECT_EQ(goodsName("B1"), "");
    expectDataModuleWorks("A1");
    // The restored copy is encrypted anew with this installation's key before it becomes the
    // database. Otherwise the stored key would not open it at the next start.
    EXPECT_TRUE(db::opensWithKey(paths::databaseFile(), installationKey()));
    EXPECT_FALSE(db::opensWithKey(paths::databaseFile(), a->key));
    EXPECT_EQ(db.scalar("pragma journal_mode").toString(), "delete");
    EXPECT_EQ(db.scalar("pragma quick_check").toString(), "ok");
    EXPECT_EQ(QDir(paths::dataFolder()).entryList(QDir::Files), QStringList{"kelb.vqd"});
    EXPECT_EQ(test::modeOf(paths::databaseFile()), 0600u);
    // The chosen file is never written: it still opens with its own key only.
    EXPECT_EQ(fileHash(a->backup), backupBefore);
    EXPECT_TRUE(db::opensWithKey(a->backup, a->key));
    // From now on this installation's own backups restore without a question.
    QTemporaryDir folder;
    const QString own = backupInto(folder.path());
    // Dumped again because expectDataModuleWorks() has written to a row since, so the other
    // installation's dump no longer fits.
    const QString backedUp = dumpAll(db.conn());
    // The callback is there only to fail the test if it is called. It still has to return an empty
    // optional, since that is the type restore() expects.
    maintenance::restore(db.dm(), own, [] {
        ADD_FAILURE() << "asked for a password";
        return std::optional<QString>();
    });
    EXPECT_EQ(dumpAll(db.conn()), backedUp);
}

// One attempt with another installation's backup. As above, each case goes through
// maintenance::restore and then through the window with the same answer.
struct OtherBackupRefusal {
    const char* name;
    QStringList changes;          // made to the other installation's database before its backup
    std::optional<QString> typed; // the answer to the password question; nullopt: 取消
    maintenance::Failure failure;
    const char* says;
};

TEST_F(MaintenanceTest, AnotherInstallationsBackupIsRefusedWithoutItsPasswordOrWhenItIsNotOurs) {
    addGoods("B1", "本机的药品");
    const QString ownKey = installationKey();
    // A placeholder. The table of cases is built before any other installation exists, and each
    // case makes a new one with its own key, so the real key is filled in inside the loop.
    const QString theirs = QStringLiteral("<their key>");
    const OtherBackupRefusal cases[] = {
        {"the question cancelled",
         {},
         std::nullopt,
         maintenance::Failure::NotOurDatabase,
         "不是用本系统的数据库密码加密的"},
        {"a wrong password",
         {},
         QStringLiteral("zzzz0000zzzz"),
         maintenance::Failure::WrongPassword,
         "打不开"},
        {"this installation's own password", {}, ownKey, maintenance::Failure::WrongPassword, "打不开"},
        {"their password with a letter too many",
         {},
         theirs + "x",
         maintenance::Failure::WrongPassword,
         "12位"},
        {"nothing typed", {}, QString(), maintenance::Failure::WrongPassword, "12位"},
        {"a password with signs in it",
         {},
         QStringLiteral("abc'def;1234"),
         maintenance::Failure::WrongPassword,
         "12位"},
        {"their backup with a table of its own",
         {"create table [备用](x)"},
         theirs,
         maintenance::Failure::NotOurDatabase,
         "多余的表：备用"},
        {"their backup with a trigger",
         {"create trigger wipe after insert on [单据汇总] begin delete from [客户]; end"},
         theirs,
         maintenance::Failure::NotOurDatabase,
         "多余的触发器：wipe"},
        {"their backup in write-ahead journal mode",
         {"pragma journal_mode = wal"},
         theirs,
         maintenance::Failure::NotOurDatabase,
         "日志模式（wal）"},
    };
    for (const OtherBackupRefusal& c : cases) {
        SCOPED_TRACE(c.name);
        const auto a = otherInstallation(c.changes);
        std::optional<QString> typed = c.typed;
        // Turns the placeholder plus "x" into the real key plus "x", 13 characters. Answers
        // without the placeholder pass through unchanged.
        if (typed) typed->replace(theirs, a->key);
        const QByteArray before = fileHash(paths::databaseFile());
        const QByteArray backupBefore = fileHash(a->backup);
        int asked = 0;
        try {
            maintenance::restore(db.dm(), a->backup, [&] {
                ++asked;
                return typed;
            });
            ADD_FAILURE() << "restored";
        } catch (const maintenance::Error& e) {
            EXPECT_EQ(e.failure(), c.failure);
            EXPECT_TRUE(e.message().contains(QString::fromUtf8(c.says))) << e.message().toStdString();
        }
        // One question for one attempt. After a wrong answer the restore gives up instead of
        // asking again, and the operator starts over from the window.
        EXPECT_EQ(asked, 1);

        TrestoreForm form;
        showForm(form);
        form.Edit1->setText(a->backup);
        prompts.clear();
        modals.then<PasswordQuestion>([&](PasswordQuestion& q) {
            // Plays the same answer as the direct call above: no value presses cancel, anything
            // else, even empty text, is entered and confirmed.
            if (!typed) return q.BitBtn2->click();
            q.Edit1->setText(*typed);
            q.BitBtn1->click();
        });
        form.BitBtn1->click();
        EXPECT_TRUE(modals.done());
        ASSERT_EQ(prompts.shown().size(), 1u);
        EXPECT_TRUE(prompts.last().contains(QString::fromUtf8(c.says))) << prompts.last().toStdString();
        // The refusal must not repeat the password, even where the right one was typed.
        EXPECT_FALSE(prompts.last().contains(a->key));
        EXPECT_EQ(prompts.shown()[0].icon, ui::Icon::Error);
        EXPECT_TRUE(form.isVisible()) << "the operator can choose again";
        form.reject();
        EXPECT_EQ(fileHash(paths::databaseFile()), before) << "the database is byte for byte as it was";
        EXPECT_EQ(fileHash(a->backup), backupBefore);
        EXPECT_EQ(QDir(paths::dataFolder()).entryList(QDir::Files), QStringList{"kelb.vqd"});
        EXPECT_TRUE(db::opensWithKey(paths::databaseFile(), ownKey));
        EXPECT_EQ(goodsName("B1"), "本机的药品");
    }
    expectDataModuleWorks("B1");
}

TEST_F(MaintenanceTest, TheDatabasePasswordsStayInTheSettingsFileAndTheOneMessageThatShowsIt) {
    // Static so that the handler below can reach it without a capture, as only a lambda without
    // captures converts to the plain function pointer Qt takes. It outlives the test, so it is
    // emptied at the start in case the test is run again in one process.
    static QStringList logged;
    logged.clear();
    const QtMessageHandler previous = qInstallMessageHandler(
        [](QtMsgType, const QMessageLogContext&, const QString& text) { logged << text; });
    const QString ownKey = installationKey();
    addGoods("B1", "本机的药品");
    const auto a = otherInstallation();

    // A wrong try, then the right password; a backup and a compaction; the password shown once.
    for (const QString& typed : {QStringLiteral("zzzz0000zzzz"), a->key}) {
        TrestoreForm form;
        showForm(form);
        form.Edit1->setText(a->backup);
        modals.then<PasswordQuestion>([&](PasswordQuestion& q) {
            q.Edit1->setText(typed);
            q.BitBtn1->click();
        });
        form.BitBtn1->click();
    }
    EXPECT_EQ(prompts.last(), kRestoreDone);
    // The backup and the compaction are run so that the files they write are among those searched
    // at the end. The prompts are not cleared anywhere in this test, because all of them are
    // examined.
    maintenance::backup(db.dm(), paths::defaultBackupFolder());
    maintenance::compact(db.dm());
    TbackupForm form;
    showForm(form);
    modals.then<PasswordQuestion>([](PasswordQuestion& q) {
        q.Edit1->setText("a-pass"); // the restored operators are the other installation's
        q.BitBtn1->click();
    });
    form.BitBtn4->click();
    qInstallMessageHandler(previous);
    EXPECT_TRUE(modals.done());

    // This installation's key may appear in one prompt only, the one opened by BitBtn4 above. The
    // other installation's key may not appear in any, though it was typed in.
    int showing = 0;
    for (const ui::PromptRequest& p : prompts.shown()) {
        EXPECT_FALSE(p.text.contains(a->key)) << p.text.toStdString();
        if (p.text.contains(ownKey)) ++showing;
    }
    EXPECT_EQ(showing, 1) << prompts.texts().join("\n").toStdString();
    for (const QString& line : logged) {
        EXPECT_FALSE(line.contains(ownKey)) << line.toStdString();
        EXPECT_FALSE(line.contains(a->key)) << line.toStdString();
    }
    // The other installation lives in a temporary folder of its own, so its settings file, which
    // holds its key, is not among these.
    const QStringList files = filesBelow(db.folder());
    EXPECT_GE(files.size(), 3) << "the settings file, the database and its backup";
    for (const QString& file : files) {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << file.toStdString();
        const QByteArray bytes = f.readAll();
        EXPECT_FALSE(bytes.contains(a->key.toUtf8())) << file.toStdString();
        // The exemption covers only our own key. The other installation's key must not be in the
        // settings file either, since the restored database no longer uses it.
        if (QFileInfo(file).fileName() != "kelb-install.conf") {
            EXPECT_FALSE(bytes.contains(ownKey.toUtf8())) << file.toStdString();
        }
    }
}

// --- the database password shown to 超级用户 ----------------------------------------------------------

TEST_F(MaintenanceTest, SuperUserSeesTheDatabasePasswordAfterTypingHisOwnAgain) {
    const QString key = installationKey();
    TbackupForm form;
    showForm(form);
    ASSERT_TRUE(form.BitBtn4->isVisible());
    EXPECT_EQ(form.BitBtn4->text(), "数据库密码");

    // Cancelled, then a wrong password: nothing shown.
    modals.then<PasswordQuestion>([](PasswordQuestion& q) { q.BitBtn2->click(); });
    form.BitBtn4->click();
    // Cancelling is silent, while a wrong password below gives an error message.
    EXPECT_TRUE(prompts.shown().empty());
    modals.then<PasswordQuestion>([](PasswordQuestion& q) {
        q.Edit1->setText("not-his");
        q.BitBtn1->click();
    });
    form.BitBtn4->click();
    ASSERT_EQ(prompts.texts(), QStringList{"密码不正确，不能查看数据库密码！"});
    EXPECT_EQ(prompts.shown()[0].icon, ui::Icon::Error);

    prompts.clear();
    modals.then<PasswordQuestion>([](PasswordQuestion& q) {
        EXPECT_EQ(q.windowTitle(), "数据库密码");
        EXPECT_EQ(q.Edit1->echoMode(), QLineEdit::Password);
        QTest::keyClicks(q.Edit1, test::kInitialPassword);
        QTest::keyClick(q.Edit1, Qt::Key_Return);
    });
    form.BitBtn4->click();
    EXPECT_TRUE(modals.done());
    ASSERT_EQ(prompts.shown().size(), 1u);
    const ui::PromptRequest& shown = prompts.shown()[0];
    EXPECT_EQ(shown.caption, "数据库密码");
    EXPECT_TRUE(shown.text.contains(key));
    // The message has to say more than the password: to write it down, to keep it apart from the
    // backups, that every backup needs it, and that a new computer will ask for it.
    for (const char* advice : {"抄写", "与备份分开", "每一个备份", "新电脑"})
        EXPECT_TRUE(shown.text.contains(QString::fromUtf8(advice))) << advice;
    EXPECT_TRUE(form.isVisible()) << "the backup window stays";
    form.reject();

    // Another operator, even one allowed to back up, has no such button, nor the password by a click.
    db.addOperator("甲", "pw");
    db.signIn("甲");
    TbackupForm theirs;
    showForm(theirs);
    EXPECT_FALSE(theirs.BitBtn4->isVisible());
    prompts.clear();
    // click() works on a hidden button as long as it is enabled, so hiding it is not enough and
    // the handler has to check the operator itself.
    theirs.BitBtn4->click();
    EXPECT_EQ(prompts.texts(), QStringList{"只有超级用户才能查看数据库密码！"});
    // The three questions are those of the super user above: one cancelled, one answered wrongly
    // and one rightly. The number must not have grown.
    EXPECT_EQ(modals.shownCount(), 3) << "no password question for him";
}

TEST_F(MaintenanceTest, WhatInterruptedRunsLeftIsRemovedByTheNextRun) {
    const auto leave = [](const QString& file) {
        QFile f(file);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(3000, 'L'));
    };
    addGoods("0001", "甲");
    QTemporaryDir folder;
    // The backup is written under this name first, so a run that was cut off can leave one behind.
    // The next backup has to cope with it and end with kelb.vqb alone.
    leave(folder.filePath("kelb.vqb.part"));
    const QString file = backupInto(folder.path());
    EXPECT_EQ(QDir(folder.path()).entryList(QDir::Files), QStringList{"kelb.vqb"});

    const QString data = paths::dataFolder();
    // The journal matters as much as the copy. SQLite can take a journal beside a database of the
    // same name for an unfinished write and try to roll it back into the new file.
    for (const char* name : {"kelb.vqd.restore", "kelb.vqd.restore-journal"})
        leave(data + "/" + name);
    maintenance::restore(db.dm(), file);
    EXPECT_EQ(QDir(data).entryList(QDir::Files), QStringList{"kelb.vqd"});

    // The compacted file and its partial form, each with a journal, stand for a compaction stopped
    // at different points.
    for (const char* name : {"kelb1.vqd", "kelb1.vqd-journal", "kelb1.vqd.part", "kelb1.vqd.part-journal"})
        leave(data + "/" + name);
    maintenance::compact(db.dm());
    EXPECT_EQ(QDir(data).entryList(QDir::Files), QStringList{"kelb.vqd"});
    expectDataModuleWorks("0001");
}

// --- indexes declared after databases were in use ----------------------------------------------------

TEST_F(MaintenanceTest, AnInstallationMadeBeforeTheLaterIndexesGainsThemWhenOpened) {
    ASSERT_GE(laterIndexes().size(), 2u);
    addGoods("0001", "阿莫西林");
    dropLaterIndexes(db.conn());
    ASSERT_TRUE(heldLaterIndexes(db.conn()).isEmpty());
    // The comparison must tolerate absent later indexes, or every older database and backup would
    // be refused.
    EXPECT_TRUE(schema::schemaDifferences(db.conn()).isEmpty()) << "an older installation is still ours";
    // The indexes are added by openDatabase(), so the database has to be closed and opened again
    // for them to appear.
    db.dm().closeDatabase();
    db.dm().openDatabase();
    EXPECT_EQ(heldLaterIndexes(db.conn()), laterIndexNames());
    EXPECT_TRUE(schema::schemaDifferences(db.conn()).isEmpty());
    EXPECT_EQ(db.scalar("pragma integrity_check").toString(), "ok");
    expectDataModuleWorks("0001");
    // Opening again makes nothing twice.
    db.dm().closeDatabase();
    EXPECT_NO_THROW(db.dm().openDatabase());
    // The call returns how many indexes it made; zero shows that the open before it had left
    // nothing to add.
    EXPECT_EQ(schema::addLaterIndexes(db.conn()), 0);
}

TEST_F(MaintenanceTest, AnInstallationThatCannotGainTheLaterIndexesStillOpens) {
    addGoods("0001", "阿莫西林");
    dropLaterIndexes(db.conn());
    db.dm().closeDatabase();
    {
        // Another connection holds the write lock for longer than the busy timeout: the indexes cannot be
        // written, and the program works without them.
        db::Connection writer;
        writer.open(paths::databaseFile(), installationKey());
        // This takes the write lock at once but still lets other connections read. Opening and
        // reading the goods therefore works while creating an index does not.
        writer.exec("begin immediate");
        EXPECT_NO_THROW(db.dm().openDatabase());
        EXPECT_EQ(goodsName("0001"), "阿莫西林");
        EXPECT_TRUE(heldLaterIndexes(db.conn()).isEmpty());
        // Releases the lock, so the open that follows can create the indexes.
        writer.exec("rollback");
    }
    db.dm().closeDatabase();
    db.dm().openDatabase();
    EXPECT_EQ(heldLaterIndexes(db.conn()), laterIndexNames()) << "the next open makes them";
}

TEST_F(MaintenanceTest, ABackupMadeBeforeTheLaterIndexesRestoresWithThem) {
    addGoods("0001", "阿莫西林");
    QTemporaryDir folder;
    const QString file = backupInto(folder.path());
    {
        db::Connection older;
        older.open(file, installationKey());
        // Turns a present-day backup into one as an older program would have written it. The inner
        // block ends this connection before the restore reads the file.
        dropLaterIndexes(older);
    }
    addGoods("0002", "after the backup");

    restoreThroughWindow(file);
    EXPECT_EQ(db.count("商品信息"), 1);
    EXPECT_EQ(heldLaterIndexes(db.conn()), laterIndexNames());
    EXPECT_TRUE(schema::schemaDifferences(db.conn()).isEmpty());
    expectDataModuleWorks("0001");
}

TEST_F(MaintenanceTest, AnOlderInstallationReadableByOthersIsMadePrivateAtTheNextOpen) {
    // Closed first, because the modes are put right while the database is being opened.
    db.dm().closeDatabase();
    ASSERT_EQ(::chmod(QFile::encodeName(paths::dataFolder()).constData(), 0755), 0);
    ASSERT_EQ(::chmod(QFile::encodeName(paths::databaseFile()).constData(), 0644), 0);
    db.dm().openDatabase();
    EXPECT_EQ(test::modeOf(paths::dataFolder()), 0700u);
    EXPECT_EQ(test::modeOf(paths::databaseFile()), 0600u);
}

TEST_F(MaintenanceTest, BackupsAndReplacedDatabasesAreTheOwnersOnly) {
    // With this mask new files would by default get 0666 less 022, that is 0644, and folders 0755.
    // The 0600 and 0700 expected below can therefore come only from the program itself and not
    // from the environment.
    test::Umask open(022);
    addGoods("0001", "阿莫西林");
    ASSERT_FALSE(QFileInfo::exists(paths::defaultBackupFolder()));
    const QString file = backupInto(paths::defaultBackupFolder());
    EXPECT_EQ(test::modeOf(paths::defaultBackupFolder()), 0700u);
    EXPECT_EQ(test::modeOf(file), 0600u);
    maintenance::restore(db.dm(), file);
    EXPECT_EQ(test::modeOf(paths::databaseFile()), 0600u);
    maintenance::compact(db.dm());
    EXPECT_EQ(test::modeOf(paths::databaseFile()), 0600u);
    // The journal of a write takes the database's mode.
    bool journalPrivate = false;
    db.conn().transaction([&] {
        db.addGoods("0002", "维生素C");
        // In this journal mode the journal exists only while a transaction is open, so its mode is
        // read inside the transaction, after the first write, and checked outside.
        journalPrivate = test::modeOf(paths::databaseFile() + "-journal") == 0600u;
    });
    EXPECT_TRUE(journalPrivate);
}

// --- compaction ---------------------------------------------------------------------------------

TEST_F(MaintenanceTest, CompactionKeepsEveryRowAndLeavesNoLargerFile) {
    db.conn().transaction([&] {
        // Codes are padded to five digits, 7 becoming "00007", so that comparing them as text
        // gives the order of the numbers. The deletion below then removes 00500 to 02999, 2500 of
        // the 3000 rows, and 500 stay.
        for (int i = 0; i < 3000; ++i)
            db.addGoods(QStringLiteral("%1").arg(i, 5, 10, QChar('0')), QStringLiteral("药品%1").arg(i),
                        {{"备注", QString(200, QChar('x'))}});
    });
    db.conn().exec("delete from [商品信息] where [商品编号] >= '00500'");
    db.addOperator("甲", "pw");
    const QString before = dumpAll(db.conn());
    // Measured after the deletion. SQLite normally keeps freed pages within the file, so the file
    // is still about as large as it was with all 3000 rows, and the compaction has something to
    // gain.
    const qint64 sizeBefore = QFileInfo(paths::databaseFile()).size();
    // A leftover of an earlier failed compaction is replaced.
    {
        QFile stale(paths::compactedFile());
        ASSERT_TRUE(stale.open(QIODevice::WriteOnly));
        stale.write("stale");
    }
    TsjysForm form;
    showForm(form);
    // While the work runs, the progress box is up with its texts.
    bool progressShown = false;
    // The click does not return until the work is done, so the hook is the one place from which
    // the progress box can be seen. The result is kept in a flag because the box no longer exists
    // afterwards.
    maintenance::setBeforeRenameHook([&](maintenance::Stage) {
        for (const TysgcForm* box : form.findChildren<TysgcForm*>())
            progressShown = progressShown || (box->isVisible() && box->windowTitle() == "压缩数据" &&
                                              box->Panel1->text() == "正在压缩，请稍候......");
    });
    form.BitBtn1->click();
    // Removed at once, since the hook refers to this test's local variables and another compaction
    // follows.
    maintenance::setBeforeRenameHook({});
    EXPECT_TRUE(progressShown);
    EXPECT_TRUE(form.findChildren<TysgcForm*>().isEmpty()) << "the box is gone afterwards";
    EXPECT_EQ(prompts.texts(), QStringList{kCompactDone});
    EXPECT_EQ(prompts.shown().back().icon, ui::Icon::Exclamation);
    EXPECT_FALSE(form.isVisible());
    EXPECT_EQ(dumpAll(db.conn()), before);
    EXPECT_LT(QFileInfo(paths::databaseFile()).size(), sizeBefore);
    EXPECT_EQ(QDir(paths::dataFolder()).entryList(QDir::Files), QStringList{"kelb.vqd"});
    EXPECT_EQ(db.scalar("pragma quick_check").toString(), "ok");
    expectDataModuleWorks("00001");

    // Compacting a compact file: still every row, still no larger.
    const qint64 sizeCompact = QFileInfo(paths::databaseFile()).size();
    // Taken again because expectDataModuleWorks() has changed a row since the first dump.
    const QString again = dumpAll(db.conn());
    maintenance::compact(db.dm());
    EXPECT_EQ(dumpAll(db.conn()), again);
    // No larger instead of smaller, as a file that has just been compacted has no space left to
    // give back.
    EXPECT_LE(QFileInfo(paths::databaseFile()).size(), sizeCompact);
}

// One way for a compaction to fail. What `arrange` sets up stays in force for both attempts, the
// direct call and the one through the window, and is undone at the end of the round.
struct CompactFailure {
    const char* name;
    std::function<void()> arrange;
    maintenance::Failure failure;
};

TEST_F(MaintenanceTest, FailedCompactionLeavesTheDatabaseOpenAndUnchanged) {
    addGoods("0001", "阿莫西林");
    const CompactFailure cases[] = {
        {"the engine cannot write kelb1.vqd",
         [] {
             // A folder of that name, not empty, cannot be removed or written over.
             QDir().mkpath(paths::compactedFile() + "/busy");
         },
         maintenance::Failure::CompactFailed},
        {"a failure before the rename",
         [] {
             maintenance::setBeforeRenameHook([](maintenance::Stage s) {
                 EXPECT_EQ(s, maintenance::Stage::CompactBeforeRename);
                 // At this stage the compacted copy is finished and the connection closed, so what
                 // remains is putting the copy in place of the database. That is why the failure
                 // is reported as ReplaceFailed and not as CompactFailed.
                 EXPECT_TRUE(QFile::exists(paths::compactedFile()));
                 EXPECT_FALSE(kelbDM().mainADOC.isOpen());
                 throw std::runtime_error("injected");
             });
         },
         maintenance::Failure::ReplaceFailed},
    };
    for (const CompactFailure& c : cases) {
        SCOPED_TRACE(c.name);
        // Hashed anew in each round, since the previous round ended with expectDataModuleWorks(),
        // which writes to the database.
        const QByteArray before = fileHash(paths::databaseFile());
        c.arrange();
        try {
            maintenance::compact(db.dm());
            ADD_FAILURE() << "compacted";
        } catch (const maintenance::Error& e) {
            EXPECT_EQ(e.failure(), c.failure);
        }
        // The failure was thrown after the connection may have been closed, so compact() has to
        // open it again before it reports.
        EXPECT_TRUE(db.conn().isOpen());
        TsjysForm form;
        showForm(form);
        prompts.clear();
        form.BitBtn1->click();
        ASSERT_EQ(prompts.shown().size(), 1u);
        EXPECT_EQ(prompts.shown()[0].icon, ui::Icon::Exclamation);
        // Only this failure has a fixed text. For the other it is enough that the message is not
        // the one for success.
        if (c.failure == maintenance::Failure::CompactFailed) {
            EXPECT_EQ(prompts.last(), "压缩失败,可能是其它程序也打开了此数据库，请退出其它程序后再试。");
        }
        EXPECT_NE(prompts.last(), kCompactDone);
        EXPECT_TRUE(form.isVisible()) << "the window stays for another try";
        form.reject();
        EXPECT_EQ(fileHash(paths::databaseFile()), before);
        expectDataModuleWorks("0001");
        // Both clean-ups run in each round, whichever case it was. Without them the next case, and
        // the compaction after the loop, would still meet the old obstacle.
        maintenance::setBeforeRenameHook({});
        QDir(paths::compactedFile()).removeRecursively();
    }
    maintenance::compact(db.dm()); // once the cause is gone, it works
    EXPECT_EQ(goodsName("0001"), "阿莫西林");
}

// --- interrupted at the worst moment --------------------------------------------------------------

// Run only as the child of the test below: opens the installation of KELB_HOME, starts the operation named
// by KELB_MAINT_CHILD and is killed just before the rename.
TEST(MaintenanceChild, KilledBeforeRename) {
    const QByteArray what = qgetenv("KELB_MAINT_CHILD");
    // In an ordinary run the variable is not set and the test is skipped, so the kill below cannot
    // hit the main test process.
    if (what.isEmpty()) GTEST_SKIP() << "runs only as a child process";
    TkelbDMForm dm;
    dm.openDatabase();
    setKelbDM(&dm);
    // SIGKILL cannot be caught, so no destructor and no error handling runs, and the files stay
    // exactly as they are at this moment.
    maintenance::setBeforeRenameHook([](maintenance::Stage) { ::kill(::getpid(), SIGKILL); });
    const QString theirKey = QString::fromLocal8Bit(qgetenv("KELB_MAINT_KEY"));
    if (what == "restore")
        maintenance::restore(dm, QString::fromLocal8Bit(qgetenv("KELB_MAINT_FILE")),
                             [&] { return std::optional<QString>(theirKey); });
    else
        maintenance::compact(dm);
    // Reached only if the operation ended without coming to the rename hook.
    ADD_FAILURE() << "not killed";
}

TEST_F(MaintenanceTest, KilledRestoreOrCompactionLeavesADatabaseWithEveryRow) {
    QTemporaryDir folder;
    addGoods("0001", "在备份中");
    const QString file = backupInto(folder.path());
    // These 500 rows are not in the backup, so a database that had been replaced after all would
    // show at once in the dump.
    db.conn().transaction([&] {
        for (int i = 0; i < 500; ++i)
            db.addGoods(QStringLiteral("B%1").arg(i), QStringLiteral("备份之后%1").arg(i));
    });
    const QString before = dumpAll(db.conn());
    const QByteArray bytesBefore = fileHash(paths::databaseFile());
    // Another installation's backup is killed after its copy has been re-encrypted to this installation's
    // key and checked, just before the rename.
    const auto other = otherInstallation();
    struct Run {
        const char* what;
        QString file, key;
    };
    for (const Run& run :
         {Run{"restore", file, {}}, Run{"restore", other->backup, other->key}, Run{"compact", {}, {}}}) {
        SCOPED_TRACE(run.file.toStdString() + run.what);
        // The child opens the same database file, so this process lets go of it first.
        db.dm().closeDatabase();
        QProcess child;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert("KELB_HOME", db.folder());
        env.insert("KELB_MAINT_CHILD", run.what);
        env.insert("KELB_MAINT_FILE", run.file);
        env.insert("KELB_MAINT_KEY", run.key);
        env.insert("QT_QPA_PLATFORM", "offscreen");
        child.setProcessEnvironment(env);
        // Starts this same test program again, limited to the child test. The environment tells it
        // which folder, operation, file and key to use.
        child.start(QCoreApplication::applicationFilePath(),
                    {"--gtest_filter=MaintenanceChild.KilledBeforeRename"});
        ASSERT_TRUE(child.waitForFinished(60000));
        // Qt reports a process ended by a signal as CrashExit. A normal exit would mean that the
        // child was skipped or finished its work, and the checks below would prove nothing.
        EXPECT_EQ(child.exitStatus(), QProcess::CrashExit) << child.readAllStandardOutput().toStdString();
        // A killed restore must leave the database file byte for byte the same. For the compaction
        // only a sound file and the same rows are asked for.
        if (QString(run.what) == "restore") {
            EXPECT_EQ(fileHash(paths::databaseFile()), bytesBefore);
        }
        db.dm().openDatabase();
        EXPECT_EQ(db.scalar("pragma quick_check").toString(), "ok");
        EXPECT_EQ(dumpAll(db.conn()), before);
    }
    // What the killed runs left behind does not stand in the way of the next ones.
    maintenance::compact(db.dm());
    EXPECT_EQ(dumpAll(db.conn()), before);
    maintenance::restore(db.dm(), file);
    EXPECT_EQ(db.count("商品信息"), 1);
    EXPECT_EQ(QDir(paths::dataFolder()).entryList(QDir::Files), QStringList{"kelb.vqd"});
    // Kept for the end because it replaces all rows by those of the other installation, after
    // which `before` no longer applies.
    maintenance::restore(db.dm(), other->backup, [&] { return std::optional<QString>(other->key); });
    EXPECT_EQ(dumpAll(db.conn()), other->rows);
}

// --- clearing -----------------------------------------------------------------------------------

class ClearingTest : public MaintenanceTest {
protected:
    // Puts two rows in every table, so that a table which must be emptied and one which must be
    // kept both have something to show.
    void SetUp() override {
        for (const schema::Table& t : schema::tables())
            for (int n = 0; n < 2; ++n)
                fillRow(db, t, n);
    }
    // With false it requires at least one row in each of the tables, so a clearing that stopped
    // halfway is noticed as well.
    void expectCleared(bool cleared) {
        for (const QString& t : maintenance::clearedTables())
            EXPECT_EQ(db.count(t) == 0, cleared) << t.toStdString();
    }
    void clearThroughTheWindow() {
        TsjqlForm form;
        showForm(form);
        prompts.clear();
        form.BitBtn1->click();
        EXPECT_EQ(prompts.texts(), QStringList{kClearDone});
        EXPECT_EQ(prompts.shown().back().icon, ui::Icon::Exclamation);
        EXPECT_FALSE(form.isVisible());
    }
};

TEST_F(ClearingTest, EmptiesTheDocumentTablesTwiceAndKeepsEverythingElse) {
    // The number is fixed on purpose: a table added to or dropped from the list makes this fail,
    // so it cannot start or stop being cleared unnoticed. The loop below catches a name that the
    // schema does not have.
    ASSERT_EQ(maintenance::clearedTables().size(), 24);
    for (const QString& t : maintenance::clearedTables())
        ASSERT_NE(schema::findTable(t), nullptr) << t.toStdString();
    // Stock, balances, reference tables, operators, rights and work tables all stay.
    const QString kept = dumpAll(db.conn(), maintenance::clearedTables());
    const char* totals[] = {"select sum([库存数量]) from [商品信息]", "select sum([数量]) from [商品库存]",
                            "select sum([库存数量]) from [批号库存]",
                            "select sum([我方应收金额]) from [客户]",
                            "select sum([我方应付金额]) from [供货商]"};
    std::vector<double> before;
    for (const char* sql : totals)
        before.push_back(db.scalar(sql).toDouble());
    // A total of zero would look the same before and after a wrong deletion. The rows from
    // fillRow() make it positive, 1.5 for a Real column.
    for (double v : before)
        ASSERT_NE(v, 0.0);
    const QVariant secureDelete = db.scalar("pragma secure_delete");
    clearThroughTheWindow();
    EXPECT_EQ(db.scalar("pragma secure_delete"), secureDelete) << "the connection's setting is put back";
    expectCleared(true);
    EXPECT_EQ(dumpAll(db.conn(), maintenance::clearedTables()), kept);
    // The second run meets tables that are already empty and must succeed just the same, touching
    // nothing else.
    clearThroughTheWindow();
    expectCleared(true);
    EXPECT_EQ(dumpAll(db.conn(), maintenance::clearedTables()), kept);
    for (size_t i = 0; i < before.size(); ++i)
        EXPECT_EQ(db.scalar(totals[i]).toDouble(), before[i]) << totals[i];
}

// The refusal comes when the other tables have already been emptied. The abort undoes only the
// statement that failed, so the rows of the earlier tables come back only if all deletions share
// one transaction.
TEST_F(ClearingTest, AFailingStatementClearsNothing) {
    // The last table of the order refuses deletion.
    db.conn().exec(
        "create trigger keep before delete on [销售退货单号] begin select raise(abort, 'kept'); end");
    const QString all = dumpAll(db.conn());
    TsjqlForm form;
    showForm(form);
    form.BitBtn1->click();
    ASSERT_EQ(prompts.shown().size(), 1u);
    EXPECT_NE(prompts.last(), kClearDone);
    // The reason given by the database has to reach the operator.
    EXPECT_TRUE(prompts.last().contains("kept"));
    EXPECT_TRUE(form.isVisible());
    form.reject();
    expectCleared(false);
    EXPECT_EQ(dumpAll(db.conn()), all);
}

// --- openers ------------------------------------------------------------------------------------

TEST_F(MaintenanceTest, OpenersPrepareAndShowTheirWindows) {
    // The table of openers is shared by the whole program, so it is emptied before and after to
    // keep this test apart from others.
    openers::clear();
    registerShellOpeners();
    db.addOperator("甲", "pw");
    // The handlers are used up in the order in which they are queued, so they have to follow the
    // order of the names in the loop below. Each one closes its window, without which the opener
    // would not return.
    modals.then<TczszForm>([](TczszForm& f) {
        EXPECT_EQ(f.windowTitle(), "操作人员权限设置");
        EXPECT_EQ(f.DBGrid1->model()->rowCount(), 1);
        EXPECT_GT(f.DBGrid2->model()->rowCount(), 0);
        f.reject();
    });
    modals.then<TbackupForm>([](TbackupForm& f) {
        EXPECT_EQ(f.windowTitle(), "数据备份");
        EXPECT_EQ(f.Edit1->text(), QDir::toNativeSeparators(paths::defaultBackupFolder()));
        f.reject();
    });
    modals.then<TrestoreForm>([](TrestoreForm& f) {
        EXPECT_EQ(f.windowTitle(), "数据恢复");
        EXPECT_EQ(f.Edit1->text(), QDir::toNativeSeparators(paths::defaultBackupFolder()));
        f.reject();
    });
    modals.then<TsjysForm>([](TsjysForm& f) {
        EXPECT_EQ(f.windowTitle(), "数据压缩");
        f.reject();
    });
    modals.then<TsjqlForm>([](TsjqlForm& f) {
        EXPECT_EQ(f.windowTitle(), "数据清理");
        f.reject();
    });
    for (const char* name : {"操作权限", "数据备份", "数据恢复", "数据压缩", "数据清理"}) {
        ASSERT_TRUE(openers::has(name)) << name;
        // find() gives back the function registered under the name, and it is called at once. It
        // prepares the window as the menu would, which is why the handlers can check the boxes and
        // grids straight away.
        openers::find(name)();
    }
    EXPECT_TRUE(modals.done());
    EXPECT_FALSE(db.dm().ADOQ_czqx.isOpen()) << "leaving the permission window closes its datasets";
    EXPECT_FALSE(db.dm().ADODS_gzry.isOpen());
    openers::clear();
}

} // namespace
