#include "platform/core/paths.h"

#include <QCoreApplication>
#include <QDir>

namespace kelb::paths {

QString programFolder() {
    const QByteArray home = qgetenv("KELB_HOME");
    if (!home.isEmpty()) return QDir(QString::fromLocal8Bit(home)).absolutePath();
    if (QCoreApplication::instance()) return QCoreApplication::applicationDirPath();
    return QDir::currentPath();
}

QString dataFolder() { return programFolder() + "/data"; }
QString databaseFile() { return dataFolder() + "/kelb.vqd"; }
QString compactedFile() { return dataFolder() + "/kelb1.vqd"; }
QString iniFile() { return programFolder() + "/kelb.INI"; }
QString installationFile() { return programFolder() + "/kelb-install.conf"; }
QString defaultBackupFolder() { return programFolder() + "/backup"; }

} // namespace kelb::paths
