/*
 * Makes the day's copy of the database file and then thins out the old ones. AutoBackup drives the
 * whole sequence: it closes the connection, settles on a folder, clears unfinished leftovers,
 * writes the copy and only then looks for expired files. Each copy is built under a temporary name
 * and renamed into place. An error on the way to the finished copy ends the run before the expiry
 * step, so older backups outlive a failed one.
 */
#include "app/shell/autobackup.h"

#include "app/shell/kelbdm.h"
#include "platform/core/clock.h"
#include "platform/core/installation.h"
#include "platform/core/paths.h"
#include "platform/db/connection.h"
#include "platform/ui/prompt.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstdio>

namespace kelb {

QString autoBackupName(const QDate& day) {
    // Two digits each for year, month and day: 5 March 2024 gives kelb240305.vqb, and a second
    // exit on that day gives the same name again.
    return QStringLiteral("kelb") + day.toString(QStringLiteral("yyMMdd")) + QStringLiteral(".vqb");
}

QDate backupCopyDate(const QDateTime& created, const QDateTime& modified) {
    return (created.isValid() ? created : modified).toUTC().date();
}

namespace {

// The .part file lies beside its target, so the rename stays within one file system and the target
// name holds either the old copy or the complete new one.
void copyReplacing(const QString& from, const QString& to) {
    const QString part = to + QStringLiteral(".part");
    db::copyFileSynced(from, part);
    if (std::rename(QFile::encodeName(part).constData(), QFile::encodeName(to).constData()) != 0) {
        // errno is saved first because removing the part file may overwrite it.
        const int err = errno;
        QFile::remove(part);
        throw db::DbError(QStringLiteral("无法替换文件：%1（%2）").arg(QDir::toNativeSeparators(to), db::fileErrorText(err)));
    }
    // The rename survives a power cut only once the folder entry itself has reached the disk.
    db::syncFolder(QFileInfo(to).absolutePath());
}

// Copies that an earlier exit did not finish (killed, or the disk full) are of no use to anyone.
void removeUnfinishedCopies(const QString& folder) {
    for (const QFileInfo& f : QDir(folder).entryInfoList({QStringLiteral("*.vqb.part")}, QDir::Files | QDir::Hidden))
        QFile::remove(f.absoluteFilePath());
}

} // namespace

AutoBackupOutcome AutoBackup() {
    kelbDM().closeDatabase();

    AutoBackupOutcome out;
    QString folder = InstallationSettings::load(paths::installationFile()).autoBackupFolder;
    if (folder.isEmpty()) folder = InstallationSettings::defaultAutoBackupFolder();
    const QDate today = clock::today();
    const QString target = QDir(folder).filePath(autoBackupName(today));
    try {
        if (!paths::makePrivateFolder(folder))
            throw db::DbError(QStringLiteral("无法创建备份文件夹：%1").arg(QDir::toNativeSeparators(folder)));
        removeUnfinishedCopies(folder);
        copyReplacing(paths::databaseFile(), target);
    } catch (const db::DbError& e) {
        out.error = e.message();
        ui::prompt(QStringLiteral("自动备份失败，数据库没有复制到备份文件夹，旧的备份都已保留。\n%1").arg(out.error),
                   ui::Icon::Error);
        return out;
    }
    out.copy = target;

    // The comparison below is strict: on 31 March the limit is 1 March, so a copy of 1 March stays
    // and one of 29 February goes.
    const QDate oldest = today.addDays(-30);
    // Name filters match without regard to case, as the folder's owner system would.
    const QFileInfoList files =
        QDir(folder).entryInfoList({QStringLiteral("*.vqb")}, QDir::Files | QDir::Hidden | QDir::System);
    for (const QFileInfo& f : files) {
        // The copy just written is never an old one, whatever the clock says.
        if (QFileInfo(target) == f) continue;
        // A file that cannot be deleted is not listed in removed, and the loop goes on with the
        // next.
        if (oldest > backupCopyDate(f.birthTime(), f.lastModified()) && QFile::remove(f.absoluteFilePath()))
            out.removed << f.fileName();
    }
    return out;
}

} // namespace kelb
