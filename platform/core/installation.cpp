/*
 * Loads and saves the installation settings as a small INI file, and makes or checks the
 * twelve-character database key. save() writes each value through quoted() and load() reads it
 * back through unquoted(), so a change to one escape rule needs the same change in the other.
 * load() keeps two entries and ignores the rest, and save() writes just those two, so extra
 * entries are lost on the next save.
 */
#include "platform/core/installation.h"

#include <QDir>
#include <QFile>
#include <QSaveFile>
#include <openssl/rand.h>
#include <stdexcept>

namespace kelb {

namespace {
// A value in double quotes, with backslashes and quotes escaped (the INI form other tools read too).
QByteArray quoted(const QString& v) {
    QByteArray out = "\"";
    for (char c : v.toUtf8()) {
        if (c == '\\' || c == '"') out += '\\';
        out += c;
    }
    return out + "\"";
}

QString unquoted(const QString& v) {
    if (v.size() < 2 || !v.startsWith('"') || !v.endsWith('"')) return v;
    QString out;
    for (qsizetype i = 1; i + 1 < v.size(); ++i) {
        // A backslash is dropped and the character after it is taken as it is. One right before
        // the closing quote has nothing to escape and stays.
        if (v[i] == '\\' && i + 2 < v.size()) ++i;
        out += v[i];
    }
    return out;
}
} // namespace

// Read directly rather than through QSettings, whose in-process cache can miss a rewrite of the same
// size within the same second.
InstallationSettings InstallationSettings::load(const QString& file) {
    InstallationSettings s;
    // Set before the file is opened, so a missing file or entry leaves this folder in place, while
    // databaseKey stays empty.
    s.autoBackupFolder = defaultAutoBackupFolder();
    QFile in(file);
    if (!in.open(QIODevice::ReadOnly | QIODevice::Text)) return s;
    QString section;
    for (const QString& raw : QString::fromUtf8(in.readAll()).split('\n')) {
        const QString line = raw.trimmed();
        if (line.startsWith('[') && line.endsWith(']')) {
            section = line.mid(1, line.size() - 2);
            continue;
        }
        const qsizetype eq = line.indexOf('=');
        if (eq <= 0) continue;
        const QString key = section + '/' + line.left(eq).trimmed();
        const QString value = unquoted(line.mid(eq + 1).trimmed());
        if (key == QLatin1String("database/key"))
            s.databaseKey = value;
        else if (key == QLatin1String("backup/auto_folder"))
            s.autoBackupFolder = value;
    }
    return s;
}

bool InstallationSettings::save(const QString& file) const {
    // Written through a temporary file so a full disk never leaves a half-written settings file.
    QSaveFile out(file);
    if (!out.open(QIODevice::WriteOnly | QIODevice::Text)) return false;
    // Restricted before the key is written, so the temporary file is private too.
    out.setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner);
    const QByteArray text = "[database]\nkey=" + quoted(databaseKey) + "\n\n[backup]\nauto_folder=" +
                            quoted(autoBackupFolder) + "\n";
    // Leaving without commit() discards the temporary file and keeps the old settings.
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
            // Bytes 252 to 255 would favour a to d. Skipping them can leave the key short after
            // sixteen bytes, hence the outer loop.
            if (c < 252) key += QChar(alphabet[c % 36]); // 252 = 7 × 36: no bias
        }
    }
    return key;
}

QString normalizedDatabaseKey(const QString& typed) {
    const QString key = typed.trimmed().toLower();
    if (key.size() != 12) return {};
    for (QChar c : key)
        if (!((c >= 'a' && c <= 'z') || (c >= '0' && c <= '9'))) return {};
    return key;
}

} // namespace kelb
