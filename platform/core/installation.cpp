#include "platform/core/installation.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <QSettings>
#include <openssl/rand.h>
#include <stdexcept>

namespace kelb {

namespace {
// A value in the quoted form QSettings reads back unchanged.
QByteArray quoted(const QString& v) {
    QByteArray out = "\"";
    for (char c : v.toUtf8()) {
        if (c == '\\' || c == '"') out += '\\';
        out += c;
    }
    return out + "\"";
}
} // namespace

InstallationSettings InstallationSettings::load(const QString& file) {
    InstallationSettings s;
    if (!QFile::exists(file)) return s;
    QSettings ini(file, QSettings::IniFormat);
    s.databaseKey = ini.value("database/key").toString();
    s.autoBackupFolder = ini.value("backup/auto_folder", defaultAutoBackupFolder()).toString();
    return s;
}

bool InstallationSettings::save(const QString& file) const {
    // Written through a temporary file so a full disk never leaves a half-written settings file.
    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Text)) return false;
    out.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    const QByteArray text = "[database]\nkey=" + quoted(databaseKey) + "\n\n[backup]\nauto_folder=" +
                            quoted(autoBackupFolder) + "\n";
    if (out.write(text) != text.size()) return false;
    if (!out.commit()) return false;
    return QFile::setPermissions(file, QFileDevice::ReadOwner | QFileDevice::WriteOwner);
}

QString InstallationSettings::defaultAutoBackupFolder() {
#ifdef Q_OS_WIN
    return QStringLiteral("D:\\hqbak");
#else
    return QDir::homePath() + "/hqbak";
#endif
}

QString generateDatabaseKey() {
    static const char alphabet[] = "abcdefghijklmnopqrstuvwxyz0123456789";
    QString key;
    while (key.size() < 12) {
        unsigned char b[16];
        if (RAND_bytes(b, sizeof b) != 1) throw std::runtime_error("no random source");
        for (unsigned char c : b) {
            if (key.size() == 12) break;
            if (c < 252) key += QChar(alphabet[c % 36]); // 252 = 7 × 36: no bias
        }
    }
    return key;
}

} // namespace kelb
