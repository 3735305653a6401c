#pragma once
// The one database connection: an encrypted SQLite (SQLCipher) file opened with the installation's key.
#include <QByteArrayView>
#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <functional>
#include <memory>
#include <stdexcept>
#include <unordered_map>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;

namespace kelb::db {

// Named parameters, written without the leading ':' ({"spbh", code}).
using Params = QVariantMap;

// An error of the database engine or of this layer. An engine failure the operator can act on (a full disk,
// a file locked by another program, a read-only file or folder) reads as a Chinese sentence saying so and
// that nothing was changed, followed by the engine's own text; `code` is then the engine's primary result
// code (SQLITE_FULL etc.), 0 for errors of our own.
class DbError : public std::runtime_error {
public:
    explicit DbError(const QString& message, int code = 0, bool explained = false)
        : std::runtime_error(message.toStdString()), m_message(message), m_code(code),
          m_explained(explained) {}
    const QString& message() const { return m_message; }
    int code() const { return m_code; }
    // The message is such a sentence: it already tells the operator what happened and that nothing changed.
    bool explained() const { return m_explained; }

private:
    QString m_message;
    int m_code = 0;
    bool m_explained = false;
};

// The message of a DbError for the engine's result code `rc` (extended codes are accepted) and its own text;
// `explained` tells whether it is one of the Chinese sentences.
QString engineErrorMessage(int rc, const QString& engineText, bool* explained = nullptr);

class Connection;

// Copies the regular file `from` (a link is followed) into the new file `to`, private to its owner (0600),
// and syncs it to disk. Refuses devices, FIFOs, sockets and folders without reading them, never writes over
// or through an existing `to`, reports a read or write error as an error, and checks that the copy has the
// size of its source. Throws DbError (leaving no `to`) on failure; a full disk is named as such.
void copyFileSynced(const QString& from, const QString& to);
// The reason for a failed file operation, for messages: the system's text, and "磁盘空间已满" for a full
// disk.
QString fileErrorText(int errnum);
// Makes renames and new files in the folder durable.
void syncFolder(const QString& folder);
// Removes a database file with the journals the engine may have left beside it.
void removeWithJournals(const QString& file);

namespace detail {
// A prepared statement with the names of its parameters, as the connection keeps it between uses.
struct Prepared {
    sqlite3_stmt* stmt = nullptr;
    std::vector<QString> paramNames; // index i holds the name of parameter i+1, without ':'
};
// The read-write loop of copyFileSynced on open descriptors; returns the bytes copied.
qint64 copyData(int in, int out, const QString& from, const QString& to);
} // namespace detail

// One prepared statement. Values: NULL ↔ invalid QVariant, INTEGER ↔ qlonglong, REAL ↔ double, TEXT ↔
// QString; bools bind as 0/1 and dates as "yyyy-MM-dd".
//
// The engine's statement comes from the connection's cache when one of the same SQL text is idle there, and
// goes back to it, reset and with its bindings cleared, when this object ends; a statement of the same text
// that is still in use (a loop that runs the same SQL again inside) makes a fresh one. Preparing is the
// larger part of a one-row statement's cost, and a save runs the same few statements for every line.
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
    QString m_sql;
    Params m_bound;         // kept only while the connection records its statements
    bool m_started = false; // stepped since the last bind or reset
    detail::Prepared m_prepared;
    sqlite3_stmt* m_stmt = nullptr; // m_prepared.stmt
    quint64 m_generation = 0;       // of the connection's open it was prepared on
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

    // Runs fn inside a transaction; any exception rolls back and propagates, so a failed save leaves the
    // database as it was. Called inside a transaction, fn joins it as a plain block: its work is undone with
    // the outer transaction's, and an exception leaving it marks the outer one failed, so that the outer
    // transaction rolls back even when a caller between them swallowed the exception.
    void transaction(const std::function<void()>& fn);
    bool inTransaction() const { return m_depth > 0; }

    // How long a statement waits for another connection's lock before it fails as busy (5 s unless set).
    void setBusyTimeout(int ms);
    // Prepared statements held idle in the cache, for tests.
    int cachedStatements() const { return int(m_cache.size()); }

    // Hands every statement this connection runs to fn just before its first step, with the values bound
    // to it: for benchmarks that replay a road's statements raw through the engine. Empty fn: no more.
    using StatementRecorder = std::function<void(const QString& sql, const Params& params)>;
    void setStatementRecorder(StatementRecorder fn) { m_recorder = std::move(fn); }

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
    friend class Statement;
    void openWith(const QString& file, const QString& key, int flags);
    // An idle cached statement of this text, or a fresh one (throws DbError when it does not prepare).
    detail::Prepared takeStatement(const QString& sql);
    // Back into the cache after use; finalised instead when the cache holds one of this text already, or
    // when it was prepared before the last close.
    void giveBackStatement(const QString& sql, detail::Prepared&& prepared, quint64 generation);
    void clearStatementCache();

    sqlite3* m_db = nullptr;
    std::unordered_map<QString, detail::Prepared> m_cache;
    quint64 m_generation = 0; // counts opens, so a statement outliving its open is not cached again
    bool m_failed = false;    // a nested block failed: the outer transaction must not commit
    StatementRecorder m_recorder;
    QString m_file;
    QString m_key; // kept for compaction, which writes the copy under the same key
    QString m_journalModeAtOpen;
    int m_depth = 0;
};

} // namespace kelb::db
