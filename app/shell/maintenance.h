#pragma once
// Backup, restore, compaction and clearing of the one database file. None of them can leave a half-written
// database: copies are built under another name and put in place with one rename, and clearing runs in one
// transaction. Failures throw maintenance::Error with the text to show; the database is then as before.
#include "app/shell/kelbdm.h"

#include <QString>
#include <QStringList>
#include <functional>
#include <optional>

namespace kelb::maintenance {

enum class Failure {
    NoFolder,       // backup: the folder box is empty or names no existing folder
    CopyFailed,     // backup or restore: a file could not be read or written
    IsFolder,       // restore: the box names a folder
    Missing,        // restore: no such file
    IsDatabase,     // restore: the file is the database itself
    NotOurDatabase, // restore: the file does not open with this installation's key or lacks our tables
    WrongPassword,  // restore: the database password given for another installation's backup does not open it
    CompactFailed,  // compaction: the engine could not write a complete compacted copy
    ReplaceFailed,  // restore or compaction: the new file could not be put in place
};

class Error : public db::DbError {
public:
    Error(Failure failure, const QString& message) : db::DbError(message), m_failure(failure) {}
    Failure failure() const { return m_failure; }

private:
    Failure m_failure;
};

// The file a manual backup writes into a folder: <folder>/kelb.vqb.
QString backupFile(const QString& folder);

// Writes a consistent copy of the open database (taken under a read lock) to backupFile(folder), replacing
// an earlier backup there only once the new copy is complete. The program's default backup folder is made
// when missing; any other folder must exist. Returns the file written.
QString backup(TkelbDMForm& dm, const QString& folder);

// Asks for the database password of the installation that made a backup; nullopt when the operator cancels.
using AskBackupPassword = std::function<std::optional<QString>()>;

// Replaces the database with the backup `file`: the file is copied beside the database, checked (it must
// open with this installation's key and hold every table of ours with its columns, intact), and only then
// renamed over the database while the connection is closed. A copy that does not open with this
// installation's key is taken for another installation's backup: `askPassword` (when given) is asked for
// that installation's database password, the copy is opened with it and re-encrypted to this
// installation's key, and then checked as above; the file chosen is never written. The connection is open
// again afterwards, whether or not the restore succeeded; on failure the database is unchanged.
void restore(TkelbDMForm& dm, const QString& file, const AskBackupPassword& askPassword = {});

// Compacts the database into data/kelb1.vqd under the same key (a leftover kelb1.vqd is removed first),
// checks that the copy holds as many rows in every table, and renames it over the database. The
// connection is closed meanwhile and open again afterwards, on the unchanged database after a failure.
void compact(TkelbDMForm& dm);

// The 24 document and charge tables a clearing empties, in the order they are emptied.
const QStringList& clearedTables();
// Empties clearedTables() in one transaction: all of them, or (after an error) none. Throws db::DbError.
void clearDocuments(db::Connection& conn);

// Test hook: called just before the rename that puts a restored or compacted file in place (the connection
// is closed then). An exception it throws fails the operation like any other error. Empty: no hook.
enum class Stage { RestoreBeforeRename, CompactBeforeRename };
void setBeforeRenameHook(std::function<void(Stage)> hook);

} // namespace kelb::maintenance
