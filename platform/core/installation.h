#pragma once
// The installation settings: the database key and the automatic backup folder. The file is readable by
// its owner only; its values are never shown or logged.
#include <QString>

namespace kelb {

struct InstallationSettings {
    QString databaseKey;
    QString autoBackupFolder;

    // Reads the file; a missing file or key gives empty values (the caller reports it).
    static InstallationSettings load(const QString& file);
    // Writes the file with owner-only permissions; false when it cannot be written.
    bool save(const QString& file) const;
    // "D:\hqbak" on Windows, ~/hqbak elsewhere.
    static QString defaultAutoBackupFolder();
};

// Twelve random lower-case letters and digits from the system's cryptographic source.
QString generateDatabaseKey();

// The database password as the clinic wrote it down: blanks around it are dropped and capitals read as the
// lower-case letters every key is made of. Empty when what remains is not twelve letters and digits.
QString normalizedDatabaseKey(const QString& typed);

} // namespace kelb
