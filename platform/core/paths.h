#pragma once
// Where the program keeps its files: the program's folder is the executable's folder, or KELB_HOME.
#include <QString>

namespace kelb::paths {

QString programFolder();
QString dataFolder();          // <program>/data
QString databaseFile();        // <program>/data/kelb.vqd
QString compactedFile();       // <program>/data/kelb1.vqd
QString iniFile();             // <program>/kelb.INI (input method)
QString installationFile();    // <program>/kelb-install.conf (database password, backup folder)
QString defaultBackupFolder(); // <program>/backup (manual backups)
QString lockFile();            // <program>/kelb.lock (held while a program runs on the installation)

// Makes the folder and any missing folders above it, each one it makes readable by its owner only (0700);
// folders that exist are left as they are. False when it cannot be made.
bool makePrivateFolder(const QString& folder);

} // namespace kelb::paths
