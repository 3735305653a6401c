#pragma once
// The one database connection: an encrypted SQLite (SQLCipher) file opened with the installation's key.
#include <QByteArrayView>
#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <functional>
#include <memory>
#include <stdexcept>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace kelb::db {

// Named parameters, written without the leading ':' ({"spbh", code}).
using Params = QVariantMap;

// An error of the database engine, carrying the engine's own message.
class DbError : public std::runtime_error {
public:
    explicit DbError(const QString& message) : std::runtime_error(message.toStdString()), m_message(message) {}
    const QString& message() const { return m_message; }

private:
    QString m_message;
};

class Connection;

// Copies the regular file `from` (a link is followed) into the new file `to`, private to its owner (0600),
// and syncs it to disk. Refuses devices, FIFOs, sockets and folders without reading them, never writes over
// or through an existing `to`, reports a read or write error as an error, and checks that the copy has the
// size of its source. Throws DbError (leaving no `to`) on failure; a full disk is named as such.
void copyFileSynced(const QString& from, const QString& to);
// The reason for a failed file operation, for messages: the system's text, and "磁盘空间已满" for a full disk.
QString fileErrorText(int errnum);
// Makes renames and new files in the folder durable.
void syncFolder(const QString& folder);
// Removes a database file with the journals the engine may have left beside it.
void removeWithJournals(const QString& file);

namespace detail {
// The read-write loop of copyFileSynced on open descriptors; returns the bytes copied.
qint64 copyData(int in, int out, const QString& from, const QString& to);
} // namespace detail

// One prepared statement. Values: NULL ↔ invalid QVariant, INTEGER ↔ qlonglong, REAL ↔ double, TEXT ↔ QString;
// bools bind as 0/1 and dates as "yyyy-MM-dd".
class Statement {
public:
    Statement(Connection& conn, const QString& sql);
    ~Statement();
    Statement(const Statement&) = delete;
    Statement& operator=(const Statement&) = delete;

    void bind(const Params& params);
    // Steps once; true while a row is available.
    bool next();
    // Runs to completion and returns the number of changed rows.
    int exec();
    void reset();

    int columnCount() const;
    QString columnName(int i) const;
    // The table and column a result column comes from (empty for expressions).
    QString originTable(int i) const;
    QString originColumn(int i) const;
    QVariant value(int i) const;
    // The raw type (SQLITE_TEXT etc.) and UTF-8 bytes of a text column of the current row, valid until the
    // next step; lets callers share repeated texts instead of allocating each one.
    int columnType(int i) const;
    QByteArrayView textBytes(int i) const;
    // The engine's statement, for readers that take the columns of each row straight from it.
    sqlite3_stmt* handle() const { return m_stmt; }

private:
    Connection& m_conn;
    sqlite3_stmt* m_stmt = nullptr;
    std::vector<QString> m_paramNames; // index i holds the name of parameter i+1, without ':'
};

class Connection {
public:
    Connection() = default;
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Opens an existing database file with its key; throws DbError with the engine's text when the file is
    // missing, is not a database, or the key is wrong.
    void open(const QString& file, const QString& key);
    // Creates a new file (refusing an existing one) and keys it.
    void create(const QString& file, const QString& key);
    void close();
    bool isOpen() const { return m_db != nullptr; }
    const QString& file() const { return m_file; }

    // Runs one statement; returns the number of changed rows.
    int exec(const QString& sql, const Params& params = {});
    // The first column of the first row, or an invalid QVariant when there is no row.
    QVariant scalar(const QString& sql, const Params& params = {});
    qint64 lastInsertId() const;

    // Runs fn inside a transaction (a savepoint when one is already open); any exception rolls back and
    // propagates, so a failed save leaves the database as it was.
    void transaction(const std::function<void()>& fn);
    bool inTransaction() const { return m_depth > 0; }

    // Consistent encrypted copy of the open database into a new file (same key), for backups and compaction:
    // written as target + ".part" (a leftover of that name and its journal is removed first), owner-only,
    // and renamed over target when complete.
    void copyTo(const QString& target, bool compact) const;
    // The journal mode the file had before this open switched it to the rollback journal ("delete" for a file
    // of ours; "wal" for one that was put in write-ahead mode elsewhere).
    const QString& journalModeAtOpen() const { return m_journalModeAtOpen; }

    // Gives back the memory of the page cache (pages are read and decrypted again when next needed), for
    // after a one-off pass over a large table.
    void releaseCache();

    sqlite3* handle() const { return m_db; }
    QString lastError() const;

private:
    void openWith(const QString& file, const QString& key, int flags);
    sqlite3* m_db = nullptr;
    QString m_file;
    QString m_key; // kept for compaction, which writes the copy under the same key
    QString m_journalModeAtOpen;
    int m_depth = 0;
};

} // namespace kelb::db
