#pragma once
// Making a new, empty database: every table and index of the schema, the seed rows, encrypted with the
// installation's key. The program itself never creates tables.
#include <QString>

namespace kelb::schema {

// Creates the encrypted database file with all tables, indexes and seed rows (the super user with the
// hashed, trimmed initial password; the one organisation row, named orgName trimmed (may be empty); the
// default customer and supplier; the catalogue of guarded functions). The file is built under a temporary
// name beside the target and renamed into place when complete, so a failure leaves nothing behind. Throws
// db::DbError when the target exists, its folder is missing or unwritable, the key or the trimmed password
// is empty, or writing fails.
void createDatabase(const QString& file, const QString& key, const QString& initialPassword,
                    const QString& orgName = {});

struct InstallResult {
    QString databaseFile;   // <program>/data/kelb.vqd
    QString settingsFile;   // the installation settings file holding the key
    bool keyReused = false; // an existing settings file already held a key, which the new database uses
};

// Sets up an installation in programFolder: the installation settings with a freshly generated key (an
// existing key is kept, so that backups made under it stay readable), the data folder and the database.
// Refuses when the database file exists. On failure the settings file is as it was before and no
// database file or new data folder is left. Throws db::DbError.
InstallResult createInstallation(const QString& programFolder, const QString& initialPassword,
                                 const QString& orgName = {});

} // namespace kelb::schema
