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
    QString databaseKey;    // the key the database is encrypted with (for the one showing at set-up)
    bool keyReused = false; // an existing settings file already held a key, which the new database uses
};

// Sets up an installation in programFolder: the installation settings, the data folder and the database.
// The key is `databaseKey` when one is given (the database password of an earlier installation, so that
// its backups open here as they are: it must have the form of a key, see normalizedDatabaseKey), else the
// key an existing settings file holds (backups made under it stay readable), else a freshly generated one.
// Refuses, before anything is written, when the database file exists, the given key is malformed, or an
// existing settings file holds another key than the given one. On failure the settings file is as it was
// before and no database file or new data folder is left. Throws db::DbError.
InstallResult createInstallation(const QString& programFolder, const QString& initialPassword,
                                 const QString& orgName = {}, const QString& databaseKey = {});

} // namespace kelb::schema
