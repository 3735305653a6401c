/*
 * Creates an encrypted database with its first rows, alone or as part of a new installation.
 * createInstallation() checks its input, settles the database key and stores it in the settings
 * file before calling createDatabase(), so the key is on disk before a database depends on it.
 * createDatabase() builds the file under a temporary name, makes tables and first rows in one
 * transaction, and renames the closed file into place. Errors found on the way are thrown as
 * DbError.
 */
#include "schema/newdb.h"

#include "platform/core/installation.h"
#include "platform/core/password.h"
#include "platform/core/paths.h"
#include "platform/db/connection.h"
#include "schema/catalogue.h"
#include "schema/tables.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QSaveFile>
#include <optional>

namespace kelb::schema {

using db::DbError;

namespace {

const QString kSuperUser = QStringLiteral("超级用户");
const QString kMalformedKey =
    QStringLiteral("数据库密码的格式不对：应是12位小写字母和数字，没有创建数据库。");

void seed(db::Connection& conn, const QString& password, const QString& orgName) {
    // The password arrives already trimmed from createDatabase(), and only its hash is stored.
    conn.exec(QStringLiteral("insert into \"操作人员\" (\"操作人员\", \"操作密码\") values (:czry, :czmm)"),
              {{"czry", kSuperUser}, {"czmm", kelb::password::hash(password)}});
    conn.exec(
        QStringLiteral("insert into \"用户信息\" (\"用户名称\", \"联系电话\", \"电子邮箱\", \"公司网址\", "
                       "\"联系地址\", \"图片路径\") values (:mc, '', '', '', '', '')"),
        {{"mc", orgName}});
    conn.exec(
        QStringLiteral("insert into \"客户\" (\"客户名称\", \"联系人\", \"联系电话\", \"我方应收金额\", "
                       "\"联系地址\", \"备注\") values (:mc, '', '', 0.0, '', '')"),
        {{"mc", QStringLiteral("普通客户")}});
    conn.exec(
        QStringLiteral("insert into \"供货商\" (\"供货商名称\", \"联系人\", \"联系电话\", \"我方应付金额\", "
                       "\"联系地址\", \"备注\") values (:mc, '', '', 0.0, '', '')"),
        {{"mc", QStringLiteral("普通供货商")}});
    db::Statement insert(conn,
                         QStringLiteral("insert into \"操作权限集合表\" (\"系统功能类别\", \"系统功能名称\") "
                                        "values (:gnlb, :gnmc)"));
    for (const GuardedFunction& f : guardedFunctions()) {
        // One statement serves every row, and SQLite refuses new values on a statement that has
        // run and was not reset.
        insert.reset();
        insert.bind({{"gnlb", f.group}, {"gnmc", f.name}});
        insert.exec();
    }
}

// A name beside the target that no one else uses; the engine adds its journal beside it.
QString temporaryName(const QFileInfo& target) {
    // Staying in the target's folder keeps the final rename within one file system. For a target
    // a.db the name is .a.db.new- followed by a random number in base 36, drawn again while such a
    // file exists.
    const QDir folder = target.absoluteDir();
    QString name;
    do {
        name = folder.filePath(QStringLiteral(".%1.new-%2")
                                   .arg(target.fileName())
                                   .arg(QRandomGenerator::global()->generate64(), 0, 36));
    } while (QFileInfo::exists(name));
    return name;
}

// The file that the installation layout puts at `layoutPath`, below another program folder.
QString below(const QString& programFolder, const QString& layoutPath) {
    // The path is made relative to the running program's folder and then applied to the other one:
    // with /opt/a running, /opt/a/data/x.db becomes /opt/b/data/x.db for /opt/b.
    return QDir(programFolder).filePath(QDir(paths::programFolder()).relativeFilePath(layoutPath));
}

std::optional<QByteArray> readIfExists(const QString& file) {
    QFile f(file);
    // No file gives nullopt, while an empty file gives empty bytes; restoreSettings() needs the
    // difference to choose between removing and rewriting.
    if (!f.exists()) return std::nullopt;
    if (!f.open(QIODevice::ReadOnly)) throw DbError(QStringLiteral("无法读取安装设置文件：%1").arg(file));
    return f.readAll();
}

// Puts the settings file back as it was before (or removes it when there was none).
void restoreSettings(const QString& file, const std::optional<QByteArray>& before) {
    if (!before) {
        QFile::remove(file);
        return;
    }
    // QSaveFile replaces the file only on commit(), so a failed or short write leaves the present
    // one as it is. A failure is not reported here, because both callers throw their own error
    // right after.
    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly)) return;
    // Asks for owner-only access before any content is written, since the settings hold the
    // database key.
    out.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    if (out.write(*before) == before->size()) out.commit();
}

} // namespace

void createDatabase(const QString& file, const QString& key, const QString& initialPassword,
                    const QString& orgName) {
    // Trimmed before the check, so that a password of blanks counts as empty.
    const QString password = initialPassword.trimmed();
    if (key.isEmpty()) throw DbError(QStringLiteral("数据库密码为空，不能创建未加密的数据库"));
    if (password.isEmpty()) throw DbError(QStringLiteral("超级用户的初始密码不能为空"));
    const QFileInfo target(file);
    // Gives an early, clear answer; a file that appears after this point is caught by the rename.
    if (target.exists()) throw DbError(QStringLiteral("数据库文件已存在，不能覆盖：%1").arg(file));
    if (!target.absoluteDir().exists())
        throw DbError(QStringLiteral("数据库文件夹不存在：%1").arg(target.absolutePath()));

    const QString temp = temporaryName(target);
    try {
        // Declared inside the try block, so that the connection is destroyed before a handler
        // removes its files.
        db::Connection conn;
        conn.create(temp, key);
        conn.transaction([&] {
            for (const QString& statement : createStatements())
                conn.exec(statement);
            seed(conn, password, orgName.trimmed());
        });
        conn.close();
    } catch (const DbError& e) {
        db::removeWithJournals(temp);
        throw DbError(QStringLiteral("无法创建数据库文件：%1（%2）").arg(file, e.message()));
    } catch (const std::exception& e) {
        db::removeWithJournals(temp);
        throw DbError(
            QStringLiteral("无法创建数据库文件：%1（%2）").arg(file, QString::fromLocal8Bit(e.what())));
    }
    // The rename never replaces a file that appeared meanwhile.
    if (!QFile::rename(temp, file)) {
        db::removeWithJournals(temp);
        if (QFileInfo::exists(file))
            throw DbError(QStringLiteral("数据库文件已存在，不能覆盖：%1").arg(file));
        throw DbError(QStringLiteral("无法创建数据库文件：%1").arg(file));
    }
    db::syncFolder(target.absolutePath());
}

InstallResult createInstallation(const QString& programFolder, const QString& initialPassword,
                                 const QString& orgName, const QString& databaseKey) {
    if (!QFileInfo(programFolder).isDir())
        throw DbError(QStringLiteral("程序文件夹不存在：%1").arg(programFolder));
    if (initialPassword.trimmed().isEmpty()) throw DbError(QStringLiteral("超级用户的初始密码不能为空"));
    const QString givenKey = normalizedDatabaseKey(databaseKey);
    // An empty databaseKey means that none was given and is allowed; text that normalises to
    // nothing is malformed.
    if (!databaseKey.isEmpty() && givenKey.isEmpty()) throw DbError(kMalformedKey);

    InstallResult result;
    result.databaseFile = below(programFolder, paths::databaseFile());
    result.settingsFile = below(programFolder, paths::installationFile());
    const QString dataFolder = below(programFolder, paths::dataFolder());
    // createDatabase() checks this too, but here it stops the call before the settings of an
    // existing installation are touched.
    if (QFileInfo::exists(result.databaseFile))
        throw DbError(QStringLiteral("数据库文件已存在，不能覆盖：%1").arg(result.databaseFile));

    // The raw bytes are kept beside the parsed settings, so that a rollback can write back the
    // same content.
    const std::optional<QByteArray> before = readIfExists(result.settingsFile);
    InstallationSettings settings;
    if (before) settings = InstallationSettings::load(result.settingsFile);
    // A stored key is never replaced. Stored A with A or nothing given goes on with A; stored A
    // with B given stops here. With nothing stored, the given key is used, or a generated one if
    // none was given.
    if (!givenKey.isEmpty() && !settings.databaseKey.isEmpty() && settings.databaseKey != givenKey)
        throw DbError(
            QStringLiteral("安装设置文件 %1 中已有另一个数据库密码，没有创建数据库。\n"
                           "这个密码能打开用它做的备份：请先把该文件移走（妥善保存），再重新建立数据库。")
                .arg(result.settingsFile));
    result.keyReused = !settings.databaseKey.isEmpty();
    bool wroteSettings = false;
    if (!result.keyReused) {
        settings.databaseKey = givenKey.isEmpty() ? generateDatabaseKey() : givenKey;
        if (settings.autoBackupFolder.isEmpty())
            settings.autoBackupFolder = InstallationSettings::defaultAutoBackupFolder();
        if (!settings.save(result.settingsFile)) {
            restoreSettings(result.settingsFile, before);
            throw DbError(QStringLiteral("无法写入安装设置文件：%1").arg(result.settingsFile));
        }
        // Set only after a successful save, so that the rollback below leaves a settings file with
        // a reused key alone.
        wroteSettings = true;
    }

    // Noted before the folder is made, so that the cleanup removes only a folder that was not
    // there before.
    const bool madeDataFolder = !QFileInfo(dataFolder).isDir();
    try {
        if (madeDataFolder && !paths::makePrivateFolder(dataFolder))
            throw DbError(QStringLiteral("无法创建数据文件夹：%1").arg(dataFolder));
        createDatabase(result.databaseFile, settings.databaseKey, initialPassword, orgName);
    } catch (...) {
        // rmdir() removes an empty folder only, so a folder that holds files stays.
        if (madeDataFolder) QDir().rmdir(dataFolder);
        if (wroteSettings) restoreSettings(result.settingsFile, before);
        throw;
    }
    result.databaseKey = settings.databaseKey;
    return result;
}

} // namespace kelb::schema
