/*
 * Derives every file location from programFolder(), and creates private folders. Nothing is
 * cached: each call reads KELB_HOME again, so a change to it moves all the paths at once.
 */
#include "platform/core/paths.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <sys/stat.h>

namespace kelb::paths {

QString programFolder() {
    const QByteArray home = qgetenv("KELB_HOME");
    if (!home.isEmpty()) return QDir(QString::fromLocal8Bit(home)).absolutePath();
    // The executable's folder is known only once the application object exists; before that the
    // current folder is used, so earlier calls may give other paths.
    if (QCoreApplication::instance()) return QCoreApplication::applicationDirPath();
    return QDir::currentPath();
}

QString dataFolder() {
    return programFolder() + "/data";
}
QString databaseFile() {
    return dataFolder() + "/kelb.vqd";
}
QString compactedFile() {
    return dataFolder() + "/kelb1.vqd";
}
QString iniFile() {
    return programFolder() + "/kelb.INI";
}
QString installationFile() {
    return programFolder() + "/kelb-install.conf";
}
QString defaultBackupFolder() {
    return programFolder() + "/backup";
}
QString lockFile() {
    return programFolder() + "/kelb.lock";
}

bool makePrivateFolder(const QString& folder) {
    const QString path = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    if (QFileInfo(path).isDir()) return true;
    const QString parent = QFileInfo(path).absolutePath();
    // mkdir makes one level, so parents come first; the root is its own parent and ends the
    // recursion.
    if (parent != path && !makePrivateFolder(parent)) return false;
    const QByteArray name = QFile::encodeName(path);
    // chmod as well: the umask may have taken bits the owner needs.
    if (::mkdir(name.constData(), 0700) != 0) return QFileInfo(path).isDir();
    return ::chmod(name.constData(), 0700) == 0;
}

} // namespace kelb::paths
