#include "app/shell/maintenance.h"

#include "platform/core/installation.h"
#include "platform/core/paths.h"
#include "platform/db/keys.h"
#include "schema/compare.h"
#include "schema/tables.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstdio>

namespace kelb::maintenance {

namespace {

std::function<void(Stage)> g_beforeRename;

const QString kCompactFailed =
    QStringLiteral("压缩失败,可能是其它程序也打开了此数据库，请退出其它程序后再试。");

bool samePath(const QString& a, const QString& b) {
    const QString ca = QFileInfo(a).canonicalFilePath();
    return !ca.isEmpty() && ca == QFileInfo(b).canonicalFilePath();
}

// The reason when the rename failed, empty when it succeeded.
QString renameOver(const QString& from, const QString& to) {
    if (std::rename(QFile::encodeName(from).constData(), QFile::encodeName(to).constData()) != 0)
        return db::fileErrorText(errno);
    db::syncFolder(QFileInfo(to).absolutePath());
    return {};
}

// Runs the hook and the rename; the error text, or empty when the file is in place.
QString hookAndRename(Stage stage, const QString& from, const QString& to) {
    try {
        if (g_beforeRename) g_beforeRename(stage);
    } catch (const std::exception& e) {
        return QString::fromUtf8(e.what());
    } catch (...) {
        return QStringLiteral("操作被中断");
    }
    const QString reason = renameOver(from, to);
    return reason.isEmpty() ? QString()
                            : QStringLiteral("无法替换数据库文件：%1（%2）").arg(QDir::toNativeSeparators(to), reason);
}

// Throws db::DbError unless the file opens with the key, passes the engine's check, was in the rollback
// journal mode and holds exactly the schema of a new database: our tables with their columns, our indexes,
// and no other object (a trigger or a view would run or stand in for a table in every later session).
void checkOurDatabase(const QString& file, const QString& key) {
    db::Connection c;
    c.open(file, key);
    if (c.journalModeAtOpen() != QLatin1String("delete"))
        throw db::DbError(QStringLiteral("文件使用的日志模式（%1）不是本系统数据库的模式").arg(c.journalModeAtOpen()));
    const QVariant check = c.scalar(QStringLiteral("pragma quick_check"));
    if (check.toString() != QLatin1String("ok")) throw db::DbError(QStringLiteral("数据库文件已损坏"));
    const QStringList differences = schema::schemaDifferences(c);
    if (!differences.isEmpty()) {
        QStringList shown = differences.mid(0, 5);
        if (differences.size() > 5) shown << QStringLiteral("……（共 %1 处不同）").arg(differences.size());
        throw db::DbError(QStringLiteral("数据库结构与本系统不同：\n%1").arg(shown.join('\n')));
    }
}

// A file that is an unencrypted database is no backup of any installation of ours.
bool isPlainDatabase(const QString& file) {
    QFile f(file);
    return f.open(QIODevice::ReadOnly) && f.read(16) == QByteArray("SQLite format 3", 16);
}

const QString kWrongPassword = QStringLiteral("输入的数据库密码打不开所选的备份文件，数据没有恢复。\n"
                                              "请核对做这个备份的那台电脑（那个安装）的数据库密码后再试。");

// The copy of a backup that did not open with this installation's key: when it is another installation's
// backup and the operator gives that installation's database password, re-encrypts the copy to `key` and
// checks it as our own. False when there is nothing to ask or the operator cancels (the caller refuses the
// file as before); throws Error when the password is wrong or the re-encrypted copy is not ours. The caller
// removes the copy after a failure.
bool takeOtherInstallationsBackup(const QString& copy, const QString& key,
                                  const AskBackupPassword& askPassword) {
    if (!askPassword || db::opensWithKey(copy, key) || isPlainDatabase(copy)) return false;
    const std::optional<QString> typed = askPassword();
    if (!typed) return false;
    const QString otherKey = normalizedDatabaseKey(*typed);
    if (otherKey.isEmpty())
        throw Error(Failure::WrongPassword,
                    QStringLiteral("数据库密码应是12位小写字母和数字，数据没有恢复。"));
    try {
        db::Connection c;
        try {
            c.open(copy, otherKey);
        } catch (const db::DbError&) {
            throw Error(Failure::WrongPassword, kWrongPassword);
        }
        // The mode of the backup itself, before this open switched the copy: the check below sees only that.
        if (c.journalModeAtOpen() != QLatin1String("delete"))
            throw db::DbError(
                QStringLiteral("文件使用的日志模式（%1）不是本系统数据库的模式").arg(c.journalModeAtOpen()));
        db::rekey(c, key);
        c.close();
        checkOurDatabase(copy, key);
    } catch (const Error&) {
        throw;
    } catch (const db::DbError& e) {
        throw Error(
            Failure::NotOurDatabase,
            QStringLiteral("所选文件不是本系统的数据库备份，数据没有恢复。\n（%1）").arg(e.message()));
    }
    return true;
}

QString restoreTempFile() {
    return paths::dataFolder() + QStringLiteral("/kelb.vqd.restore");
}

} // namespace

QString backupFile(const QString& folder) {
    return QDir(folder).filePath(QStringLiteral("kelb.vqb"));
}

QString backup(TkelbDMForm& dm, const QString& folder) {
    if (folder.trimmed().isEmpty()) throw Error(Failure::NoFolder, QStringLiteral("备份路径不能为空！"));
    // A fresh installation has no backup folder yet; the default one is ours to make.
    if (QDir::cleanPath(QFileInfo(folder).absoluteFilePath()) ==
        QDir::cleanPath(paths::defaultBackupFolder()))
        paths::makePrivateFolder(folder);
    if (!QFileInfo(folder).isDir())
        throw Error(Failure::NoFolder, QStringLiteral("备份路径不存在，请选择一个已有的文件夹：\n%1")
                                           .arg(QDir::toNativeSeparators(folder)));
    const QString target = backupFile(folder);
    try {
        dm.mainADOC.copyTo(target, false);
    } catch (const db::DbError& e) {
        throw Error(Failure::CopyFailed, QStringLiteral("备份失败，备份文件没有写成：\n%1").arg(e.message()));
    }
    return target;
}

void restore(TkelbDMForm& dm, const QString& file, const AskBackupPassword& askPassword) {
    const QFileInfo info(file);
    const QString shown = QDir::toNativeSeparators(file);
    if (info.isDir())
        throw Error(Failure::IsFolder,
                    QStringLiteral("“%1”是一个文件夹，请选择要恢复的备份文件（*.vqb）。").arg(shown));
    if (file.isEmpty() || !info.exists())
        throw Error(Failure::Missing, QStringLiteral("找不到要恢复的备份文件：\n%1").arg(shown));
    if (samePath(file, paths::databaseFile()))
        throw Error(Failure::IsDatabase,
                    QStringLiteral("所选文件就是正在使用的数据库文件，不能用它恢复数据。"));
    const QString key = installationDatabaseKey();

    // Check the very bytes that will be put in place: a copy beside the database. What an interrupted
    // restore left there goes first.
    const QString temp = restoreTempFile();
    db::removeWithJournals(temp);
    try {
        db::copyFileSynced(file, temp);
    } catch (const db::DbError& e) {
        throw Error(Failure::CopyFailed, QStringLiteral("恢复失败，数据库没有改变：\n%1").arg(e.message()));
    }
    try {
        checkOurDatabase(temp, key);
    } catch (const db::DbError& e) {
        bool taken = false;
        try {
            taken = takeOtherInstallationsBackup(temp, key, askPassword);
        } catch (...) {
            db::removeWithJournals(temp);
            throw;
        }
        if (!taken) {
            db::removeWithJournals(temp);
            throw Error(Failure::NotOurDatabase,
                        QStringLiteral("所选文件不是本系统的数据库备份，或不是用本系统的"
                                       "数据库密码加密的，数据没有恢复。\n%1\n（%2）")
                            .arg(shown, e.message()));
        }
    }

    dm.closeDatabase();
    const QString failed = hookAndRename(Stage::RestoreBeforeRename, temp, paths::databaseFile());
    if (!failed.isEmpty()) db::removeWithJournals(temp);
    dm.openDatabase();
    if (!failed.isEmpty())
        throw Error(Failure::ReplaceFailed, QStringLiteral("恢复失败，数据库没有改变：\n%1").arg(failed));
}

void compact(TkelbDMForm& dm) {
    const QString key = installationDatabaseKey();
    const QString database = paths::databaseFile();
    const QString compacted = paths::compactedFile();
    dm.closeDatabase();
    try {
        try {
            // A compacted file left by an interrupted run, and its journals, go first.
            db::removeWithJournals(compacted);
            if (QFileInfo::exists(compacted)) throw db::DbError(QStringLiteral("无法删除 %1").arg(compacted));
            db::Connection source;
            source.open(database, key);
            source.copyTo(compacted, true);
            db::Connection copy;
            copy.open(compacted, key);
            for (const schema::Table& t : schema::tables()) {
                const QString count =
                    QStringLiteral("select count(*) from %1").arg(schema::quoteIdentifier(t.name));
                if (source.scalar(count) != copy.scalar(count))
                    throw db::DbError(QStringLiteral("压缩后的表 %1 行数不同").arg(t.name));
            }
        } catch (const db::DbError&) {
            db::removeWithJournals(compacted);
            throw Error(Failure::CompactFailed, kCompactFailed);
        }
        const QString failed = hookAndRename(Stage::CompactBeforeRename, compacted, database);
        if (!failed.isEmpty()) {
            db::removeWithJournals(compacted);
            throw Error(Failure::ReplaceFailed,
                        QStringLiteral("压缩后的数据库没能替换原数据库，数据库没有改变：\n%1").arg(failed));
        }
    } catch (...) {
        dm.openDatabase();
        throw;
    }
    dm.openDatabase();
}

const QStringList& clearedTables() {
    static const QStringList tables = {
        "报损单",   "报损单明细", "报溢单",         "报溢单明细", "单据汇总",     "单据明细",
        "调拨单",   "调拨单明细", "供货商付款单号", "划价收费",   "划价收费明细", "进货参考",
        "进货单号", "进退货商品", "客户付款单号",   "门诊挂号",   "门诊收费",     "门诊收费明细",
        "盘点单",   "盘点商品",   "退货参考",       "退货单号",   "销售单号",     "销售退货单号",
    };
    return tables;
}

void clearDocuments(db::Connection& conn) {
    // Zeroing every freed page would write (and journal) the whole document store once more; the freed
    // pages stay encrypted under the key and are dropped by the next compaction.
    const QString secureDelete = conn.scalar(QStringLiteral("pragma secure_delete")).toInt() != 0
                                     ? QStringLiteral("pragma secure_delete = 1")
                                     : QStringLiteral("pragma secure_delete = 0");
    conn.exec(QStringLiteral("pragma secure_delete = 0"));
    try {
        conn.transaction([&] {
            // The names are the fixed list above, never operator text.
            for (const QString& table : clearedTables())
                conn.exec(QStringLiteral("Delete From [%1]").arg(table));
        });
    } catch (...) {
        conn.exec(secureDelete);
        throw;
    }
    conn.exec(secureDelete);
}

void setBeforeRenameHook(std::function<void(Stage)> hook) {
    g_beforeRename = std::move(hook);
}

} // namespace kelb::maintenance
