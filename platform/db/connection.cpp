#include "platform/db/connection.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#define SQLITE_HAS_CODEC 1
#include <sqlite3.h>

namespace kelb::db {

namespace {
constexpr int kBusyTimeoutMs = 5000;
// Beyond this many idle statements the cache starts afresh: a program runs far fewer distinct texts.
constexpr size_t kCacheLimit = 400;

// The engine's error as the exception this layer throws, with the result code for callers and tests.
DbError engineError(sqlite3* db, int rc) {
    const QString text = QString::fromUtf8(db ? sqlite3_errmsg(db) : sqlite3_errstr(rc));
    bool explained = false;
    const QString message = engineErrorMessage(rc, text, &explained);
    return DbError(message, rc & 0xff, explained);
}

QString shown(const QString& file) {
    return QDir::toNativeSeparators(file);
}

// Closes a descriptor when the copy leaves its scope, however it leaves.
struct Descriptor {
    int fd = -1;
    explicit Descriptor(int f) : fd(f) {}
    ~Descriptor() {
        if (fd >= 0) ::close(fd);
    }
    Descriptor(const Descriptor&) = delete;
    Descriptor& operator=(const Descriptor&) = delete;
};

[[noreturn]] void readFailed(const QString& from, int err) {
    throw DbError(QStringLiteral("读取文件 %1 时出错：%2").arg(shown(from), fileErrorText(err)));
}

[[noreturn]] void writeFailed(const QString& to, int err) {
    throw DbError(QStringLiteral("写入文件 %1 时出错：%2").arg(shown(to), fileErrorText(err)));
}
} // namespace

QString engineErrorMessage(int rc, const QString& engineText, bool* explained) {
    if (explained) *explained = false;
    QString sentence;
    switch (rc & 0xff) {
    case SQLITE_FULL:
        sentence = QStringLiteral("磁盘空间已满，数据库无法写入，数据未被修改。请腾出磁盘空间后再试。");
        break;
    case SQLITE_BUSY:
    case SQLITE_LOCKED:
        sentence = QStringLiteral("数据库文件正被其它程序或操作占用（已锁定），数据未被修改。请稍后再试。");
        break;
    case SQLITE_READONLY:
        sentence = QStringLiteral("数据库文件或其所在的文件夹是只读的，无法写入，数据未被修改。");
        break;
    case SQLITE_CANTOPEN:
        sentence =
            QStringLiteral("无法打开数据库文件或它的日志文件（文件不存在，或文件、文件夹没有读写权限），"
                           "数据未被修改。");
        break;
    default:
        return engineText;
    }
    if (explained) *explained = true;
    return engineText.isEmpty() ? sentence
                                : sentence + QStringLiteral("\n（") + engineText + QStringLiteral("）");
}

QString fileErrorText(int errnum) {
    if (errnum == ENOSPC || errnum == EDQUOT) return QStringLiteral("磁盘空间已满");
    return QString::fromLocal8Bit(std::strerror(errnum));
}

namespace detail {
qint64 copyData(int in, int out, const QString& from, const QString& to) {
    std::vector<char> buf(1 << 20);
    qint64 total = 0;
    for (;;) {
        const ssize_t n = ::read(in, buf.data(), buf.size());
        if (n < 0) {
            if (errno == EINTR) continue;
            readFailed(from, errno);
        }
        if (n == 0) return total;
        for (ssize_t done = 0; done < n;) {
            const ssize_t w = ::write(out, buf.data() + done, size_t(n - done));
            if (w < 0) {
                if (errno == EINTR) continue;
                writeFailed(to, errno);
            }
            if (w == 0) writeFailed(to, ENOSPC);
            done += w;
        }
        total += n;
    }
}
} // namespace detail

void copyFileSynced(const QString& from, const QString& to) {
    // Opened without blocking, so that a FIFO cannot hang the copy; the type is checked on what was opened
    // (a link has been followed by then).
    Descriptor in(::open(QFile::encodeName(from).constData(), O_RDONLY | O_NONBLOCK | O_CLOEXEC));
    if (in.fd < 0) readFailed(from, errno);
    struct stat source {};
    if (::fstat(in.fd, &source) != 0) readFailed(from, errno);
    if (!S_ISREG(source.st_mode))
        throw DbError(
            QStringLiteral("“%1”不是普通文件（而是设备、管道等特殊文件），不能复制。").arg(shown(from)));
    ::fcntl(in.fd, F_SETFL, ::fcntl(in.fd, F_GETFL) & ~O_NONBLOCK);

    // A new file of ours only: never one that is there already, nor through a link.
    const QByteArray target = QFile::encodeName(to);
    Descriptor out(::open(target.constData(), O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600));
    if (out.fd < 0) writeFailed(to, errno);
    try {
        if (::fchmod(out.fd, 0600) != 0) writeFailed(to, errno);
        const qint64 copied = detail::copyData(in.fd, out.fd, from, to);
        if (::fsync(out.fd) != 0) writeFailed(to, errno);
        struct stat written {};
        if (::fstat(out.fd, &written) != 0) writeFailed(to, errno);
        if (copied != qint64(source.st_size) || qint64(written.st_size) != qint64(source.st_size))
            throw DbError(QStringLiteral("复制不完整：%1 有 %2 字节，复制了 %3 字节。")
                              .arg(shown(from))
                              .arg(qint64(source.st_size))
                              .arg(copied));
        if (::close(out.fd) != 0) {
            out.fd = -1;
            writeFailed(to, errno);
        }
        out.fd = -1;
    } catch (...) {
        ::unlink(target.constData());
        throw;
    }
}

void syncFolder(const QString& folder) {
    const int fd = ::open(QFile::encodeName(folder).constData(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

void removeWithJournals(const QString& file) {
    for (const char* suffix : {"", "-journal", "-wal", "-shm"})
        QFile::remove(file + QLatin1String(suffix));
}

// ---- Statement ----------------------------------------------------------------------------------

Statement::Statement(Connection& conn, const QString& sql) : m_conn(conn), m_sql(sql) {
    if (!conn.isOpen()) throw DbError(QStringLiteral("数据库连接未打开"));
    m_prepared = conn.takeStatement(sql);
    m_stmt = m_prepared.stmt;
    m_generation = conn.m_generation;
}

Statement::~Statement() {
    m_conn.giveBackStatement(m_sql, std::move(m_prepared), m_generation);
}

void Statement::bind(const Params& params) {
    sqlite3_clear_bindings(m_stmt);
    m_started = false;
    if (m_conn.m_recorder) m_bound = params;
    const std::vector<QString>& names = m_prepared.paramNames;
    for (int i = 0; i < int(names.size()); ++i) {
        const auto it = params.constFind(names[i]);
        if (it == params.constEnd()) throw DbError(QStringLiteral("参数 :%1 没有值").arg(names[i]));
        const QVariant& v = *it;
        const int idx = i + 1;
        int rc = SQLITE_OK;
        if (v.isNull() || !v.isValid()) {
            rc = sqlite3_bind_null(m_stmt, idx);
        } else {
            switch (v.typeId()) {
            case QMetaType::Bool:
                rc = sqlite3_bind_int64(m_stmt, idx, v.toBool() ? 1 : 0);
                break;
            case QMetaType::Int:
            case QMetaType::LongLong:
            case QMetaType::UInt:
            case QMetaType::ULongLong:
                rc = sqlite3_bind_int64(m_stmt, idx, v.toLongLong());
                break;
            case QMetaType::Double:
            case QMetaType::Float:
                rc = sqlite3_bind_double(m_stmt, idx, v.toDouble());
                break;
            case QMetaType::QDate: {
                const QByteArray t = v.toDate().toString("yyyy-MM-dd").toUtf8();
                rc = sqlite3_bind_text(m_stmt, idx, t.constData(), int(t.size()), SQLITE_TRANSIENT);
                break;
            }
            case QMetaType::QByteArray: {
                const QByteArray b = v.toByteArray();
                rc = sqlite3_bind_blob(m_stmt, idx, b.constData(), int(b.size()), SQLITE_TRANSIENT);
                break;
            }
            default: {
                const QByteArray t = v.toString().toUtf8();
                rc = sqlite3_bind_text(m_stmt, idx, t.constData(), int(t.size()), SQLITE_TRANSIENT);
            }
            }
        }
        if (rc != SQLITE_OK) throw engineError(m_conn.handle(), rc);
    }
}

bool Statement::next() {
    if (!m_started) {
        m_started = true;
        if (m_conn.m_recorder) m_conn.m_recorder(m_sql, m_bound);
    }
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    const DbError err = engineError(m_conn.handle(), rc);
    sqlite3_reset(m_stmt);
    throw err;
}

int Statement::exec() {
    while (next()) {
    }
    return sqlite3_changes(m_conn.handle());
}

void Statement::reset() {
    sqlite3_reset(m_stmt);
}

int Statement::columnCount() const {
    return sqlite3_column_count(m_stmt);
}

QString Statement::columnName(int i) const {
    return QString::fromUtf8(sqlite3_column_name(m_stmt, i));
}

QString Statement::originTable(int i) const {
    const char* t = sqlite3_column_table_name(m_stmt, i);
    return t ? QString::fromUtf8(t) : QString();
}

QString Statement::originColumn(int i) const {
    const char* t = sqlite3_column_origin_name(m_stmt, i);
    return t ? QString::fromUtf8(t) : QString();
}

int Statement::columnType(int i) const {
    return sqlite3_column_type(m_stmt, i);
}

QByteArrayView Statement::textBytes(int i) const {
    const auto* p = reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, i));
    return QByteArrayView(p, sqlite3_column_bytes(m_stmt, i));
}

QVariant Statement::value(int i) const {
    switch (sqlite3_column_type(m_stmt, i)) {
    case SQLITE_INTEGER:
        return QVariant(qlonglong(sqlite3_column_int64(m_stmt, i)));
    case SQLITE_FLOAT:
        return QVariant(sqlite3_column_double(m_stmt, i));
    case SQLITE_TEXT:
        return QVariant(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(m_stmt, i)),
                                          sqlite3_column_bytes(m_stmt, i)));
    case SQLITE_BLOB:
        return QVariant(QByteArray(static_cast<const char*>(sqlite3_column_blob(m_stmt, i)),
                                   sqlite3_column_bytes(m_stmt, i)));
    default:
        return QVariant();
    }
}

// ---- Connection ---------------------------------------------------------------------------------

Connection::~Connection() {
    close();
}

namespace {
// The first column of the one row a pragma returns, lower-cased; rc gets the engine's result.
QString pragmaText(sqlite3* db, const char* sql, int& rc) {
    sqlite3_stmt* st = nullptr;
    QString text;
    rc = sqlite3_prepare_v2(db, sql, -1, &st, nullptr);
    if (rc == SQLITE_OK) {
        const int step = sqlite3_step(st);
        if (step == SQLITE_ROW)
            text = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))).toLower();
        else if (step != SQLITE_DONE)
            rc = step;
    }
    sqlite3_finalize(st);
    return text;
}
} // namespace

void Connection::openWith(const QString& file, const QString& key, int flags) {
    close();
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(QFile::encodeName(file).constData(), &db, flags, nullptr);
    const auto fail = [&db](int code) {
        const DbError err = engineError(db, code);
        sqlite3_close(db);
        throw err;
    };
    if (rc != SQLITE_OK) fail(rc);
    // Before the first statement: another connection may be saving, and every statement of this open
    // (the key check and the journal mode ones included) waits for its commit rather than failing.
    sqlite3_busy_timeout(db, kBusyTimeoutMs);
    const QByteArray k = key.toUtf8();
    rc = sqlite3_key(db, k.constData(), int(k.size()));
    // 4 KiB pages: a quarter of the per-page decryption and authentication work of the 1 KiB default
    // on every scan. Part of the file format: every open must use the same size.
    if (rc == SQLITE_OK) rc = sqlite3_exec(db, "pragma cipher_page_size = 4096", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_exec(db, "select count(*) from sqlite_master", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) fail(rc);
    // Every file of ours uses the rollback journal, whatever was done to it elsewhere: a copy of the main
    // file then always holds every commit. The mode found is kept for the restore check.
    const QString foundMode = pragmaText(db, "pragma journal_mode", rc);
    if (rc != SQLITE_OK) fail(rc);
    if (foundMode != QLatin1String("delete")) {
        const QString now = pragmaText(db, "pragma journal_mode = delete", rc);
        if (rc != SQLITE_OK) fail(rc);
        if (now != QLatin1String("delete")) {
            sqlite3_close(db);
            throw DbError(QStringLiteral("无法把数据库文件切换到回滚日志模式：%1").arg(file));
        }
    }
    // The connection is used from one thread only, and pages are decrypted once into a 32 MiB cache
    // rather than again on every visit.
    sqlite3_exec(db, "pragma cache_size = -32768", nullptr, nullptr, nullptr);
    m_db = db;
    m_file = file;
    m_key = key;
    m_depth = 0;
    m_failed = false;
    ++m_generation;
    m_journalModeAtOpen = foundMode;
}

void Connection::setBusyTimeout(int ms) {
    if (m_db) sqlite3_busy_timeout(m_db, ms);
}

detail::Prepared Connection::takeStatement(const QString& sql) {
    const auto it = m_cache.find(sql);
    if (it != m_cache.end()) {
        detail::Prepared p = std::move(it->second);
        m_cache.erase(it);
        return p;
    }
    detail::Prepared p;
    const QByteArray text = sql.toUtf8();
    const int rc = sqlite3_prepare_v2(m_db, text.constData(), int(text.size()), &p.stmt, nullptr);
    if (rc != SQLITE_OK) {
        sqlite3_finalize(p.stmt);
        throw engineError(m_db, rc);
    }
    const int n = sqlite3_bind_parameter_count(p.stmt);
    p.paramNames.reserve(size_t(n));
    for (int i = 1; i <= n; ++i) {
        const char* name = sqlite3_bind_parameter_name(p.stmt, i);
        p.paramNames.push_back(name ? QString::fromUtf8(name + 1) : QString());
    }
    return p;
}

void Connection::giveBackStatement(const QString& sql, detail::Prepared&& prepared, quint64 generation) {
    if (!prepared.stmt) return;
    // Reset releases the statement's read lock; cleared bindings drop the values it held (a key among them).
    sqlite3_reset(prepared.stmt);
    sqlite3_clear_bindings(prepared.stmt);
    if (!m_db || generation != m_generation || m_cache.count(sql)) {
        sqlite3_finalize(prepared.stmt);
        return;
    }
    if (m_cache.size() >= kCacheLimit) clearStatementCache();
    m_cache.emplace(sql, std::move(prepared));
}

void Connection::clearStatementCache() {
    for (auto& [sql, p] : m_cache)
        sqlite3_finalize(p.stmt);
    m_cache.clear();
}

void Connection::open(const QString& file, const QString& key) {
    if (!QFileInfo(file).isFile()) throw DbError(QStringLiteral("找不到数据库文件：%1").arg(shown(file)));
    openWith(file, key, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX);
}

void Connection::create(const QString& file, const QString& key) {
    if (QFileInfo::exists(file)) throw DbError(QStringLiteral("数据库文件已存在：%1").arg(file));
    // Made empty and private first: the engine keeps the mode, and gives its journals the same one.
    const int fd = ::open(QFile::encodeName(file).constData(),
                          O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) throw DbError(QStringLiteral("无法创建数据库文件：%1（%2）").arg(file, fileErrorText(errno)));
    const bool ok = ::fchmod(fd, 0600) == 0;
    ::close(fd);
    if (!ok) {
        QFile::remove(file);
        throw DbError(QStringLiteral("无法创建数据库文件：%1").arg(file));
    }
    try {
        openWith(file, key, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX);
    } catch (...) {
        removeWithJournals(file);
        throw;
    }
}

void Connection::close() {
    if (!m_db) return;
    clearStatementCache();
    sqlite3_close_v2(m_db);
    m_db = nullptr;
    m_depth = 0;
    m_failed = false;
    ++m_generation;
}

int Connection::exec(const QString& sql, const Params& params) {
    Statement st(*this, sql);
    st.bind(params);
    return st.exec();
}

QVariant Connection::scalar(const QString& sql, const Params& params) {
    Statement st(*this, sql);
    st.bind(params);
    return st.next() ? st.value(0) : QVariant();
}

void Connection::releaseCache() {
    if (m_db) sqlite3_db_release_memory(m_db);
}

qint64 Connection::lastInsertId() const {
    return sqlite3_last_insert_rowid(m_db);
}

QString Connection::lastError() const {
    return m_db ? QString::fromUtf8(sqlite3_errmsg(m_db)) : QString();
}

void Connection::transaction(const std::function<void()>& fn) {
    if (m_depth > 0) {
        // Inside a transaction: a plain block. A savepoint here would make the engine journal every page
        // the block touches once more, for nothing: a failure rolls the whole outer transaction back.
        ++m_depth;
        try {
            fn();
        } catch (...) {
            --m_depth;
            m_failed = true;
            throw;
        }
        --m_depth;
        return;
    }
    exec(QStringLiteral("begin immediate"));
    m_depth = 1;
    m_failed = false;
    const auto rollback = [this] {
        m_depth = 0;
        m_failed = false;
        sqlite3_exec(m_db, "rollback", nullptr, nullptr, nullptr);
    };
    try {
        fn();
    } catch (...) {
        rollback();
        throw;
    }
    if (m_failed) {
        rollback();
        throw DbError(QStringLiteral("操作中的一步失败，整个操作已撤销，数据未被修改。"), 0, true);
    }
    m_depth = 0;
    try {
        exec(QStringLiteral("commit"));
    } catch (...) {
        sqlite3_exec(m_db, "rollback", nullptr, nullptr, nullptr);
        throw;
    }
}

void Connection::copyTo(const QString& target, bool compact) const {
    if (!m_db) throw DbError(QStringLiteral("数据库连接未打开"));
    if (m_depth > 0) throw DbError(QStringLiteral("事务进行中，不能复制数据库"));
    // What a killed or failed copy left goes first: a journal left beside the part file would otherwise be
    // played back into the new copy.
    const QString part = target + QStringLiteral(".part");
    removeWithJournals(part);
    auto* self = const_cast<Connection*>(this);
    if (compact) {
        // The engine writes a fresh, compacted file under the same key (bound, never spliced into SQL).
        // An attached file takes the connection's open flags, which do not allow creating one: start
        // from an empty private file, which the engine treats as an empty database.
        try {
            const int fd = ::open(QFile::encodeName(part).constData(),
                                  O_WRONLY | O_CREAT | O_EXCL | O_NOFOLLOW | O_CLOEXEC, 0600);
            if (fd < 0) writeFailed(part, errno);
            ::fchmod(fd, 0600);
            ::close(fd);
            self->exec(QStringLiteral("attach database :file as compacted key :key"),
                       {{"file", part}, {"key", m_key}});
            self->exec(QStringLiteral("pragma compacted.cipher_page_size = 4096"));
            self->scalar(QStringLiteral("select sqlcipher_export('compacted')"));
            self->exec(QStringLiteral("detach database compacted"));
        } catch (...) {
            sqlite3_exec(m_db, "detach database compacted", nullptr, nullptr, nullptr);
            removeWithJournals(part);
            throw;
        }
    } else {
        // A shared lock keeps writers out while the bytes are copied, so the copy is consistent.
        self->exec(QStringLiteral("begin"));
        try {
            self->scalar(QStringLiteral("select count(*) from sqlite_master"));
            copyFileSynced(m_file, part);
        } catch (...) {
            sqlite3_exec(m_db, "rollback", nullptr, nullptr, nullptr);
            QFile::remove(part);
            throw;
        }
        sqlite3_exec(m_db, "commit", nullptr, nullptr, nullptr);
    }
    if (std::rename(QFile::encodeName(part).constData(), QFile::encodeName(target).constData()) != 0) {
        const int err = errno;
        removeWithJournals(part);
        throw DbError(QStringLiteral("无法替换文件：%1（%2）").arg(shown(target), fileErrorText(err)));
    }
    syncFolder(QFileInfo(target).absolutePath());
}

} // namespace kelb::db
