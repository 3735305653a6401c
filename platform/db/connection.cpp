#include "platform/db/connection.h"

#include <QDate>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <cstdio>
#include <unistd.h>

#define SQLITE_HAS_CODEC 1
#include <sqlite3.h>

namespace kelb::db {

namespace {
QString engineText(sqlite3* db, int rc) {
    if (db) return QString::fromUtf8(sqlite3_errmsg(db));
    return QString::fromUtf8(sqlite3_errstr(rc));
}
} // namespace

void copyFileSynced(const QString& from, const QString& to) {
    QFile in(from), out(to);
    if (!in.open(QIODevice::ReadOnly)) throw DbError(QStringLiteral("无法读取文件：%1").arg(from));
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        throw DbError(QStringLiteral("无法写入文件：%1（%2）").arg(to, out.errorString()));
    QByteArray buf;
    while (!(buf = in.read(1 << 20)).isEmpty()) {
        if (out.write(buf) != buf.size()) {
            const QString err = out.errorString();
            out.close();
            QFile::remove(to);
            throw DbError(QStringLiteral("无法写入文件：%1（%2）").arg(to, err));
        }
    }
    if (!out.flush() || ::fsync(out.handle()) != 0) {
        out.close();
        QFile::remove(to);
        throw DbError(QStringLiteral("无法写入文件：%1").arg(to));
    }
}

// ---- Statement ----------------------------------------------------------------------------------

Statement::Statement(Connection& conn, const QString& sql) : m_conn(conn) {
    if (!conn.isOpen()) throw DbError(QStringLiteral("数据库连接未打开"));
    const QByteArray text = sql.toUtf8();
    const int rc = sqlite3_prepare_v2(conn.handle(), text.constData(), int(text.size()), &m_stmt, nullptr);
    if (rc != SQLITE_OK) throw DbError(engineText(conn.handle(), rc));
    const int n = sqlite3_bind_parameter_count(m_stmt);
    m_paramNames.reserve(n);
    for (int i = 1; i <= n; ++i) {
        const char* name = sqlite3_bind_parameter_name(m_stmt, i);
        m_paramNames.push_back(name ? QString::fromUtf8(name + 1) : QString());
    }
}

Statement::~Statement() { sqlite3_finalize(m_stmt); }

void Statement::bind(const Params& params) {
    sqlite3_clear_bindings(m_stmt);
    for (int i = 0; i < int(m_paramNames.size()); ++i) {
        const auto it = params.constFind(m_paramNames[i]);
        if (it == params.constEnd())
            throw DbError(QStringLiteral("参数 :%1 没有值").arg(m_paramNames[i]));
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
        if (rc != SQLITE_OK) throw DbError(engineText(m_conn.handle(), rc));
    }
}

bool Statement::next() {
    const int rc = sqlite3_step(m_stmt);
    if (rc == SQLITE_ROW) return true;
    if (rc == SQLITE_DONE) return false;
    const QString err = engineText(m_conn.handle(), rc);
    sqlite3_reset(m_stmt);
    throw DbError(err);
}

int Statement::exec() {
    while (next()) {
    }
    return sqlite3_changes(m_conn.handle());
}

void Statement::reset() { sqlite3_reset(m_stmt); }

int Statement::columnCount() const { return sqlite3_column_count(m_stmt); }

QString Statement::columnName(int i) const { return QString::fromUtf8(sqlite3_column_name(m_stmt, i)); }

QString Statement::originTable(int i) const {
    const char* t = sqlite3_column_table_name(m_stmt, i);
    return t ? QString::fromUtf8(t) : QString();
}

QString Statement::originColumn(int i) const {
    const char* t = sqlite3_column_origin_name(m_stmt, i);
    return t ? QString::fromUtf8(t) : QString();
}

int Statement::columnType(int i) const { return sqlite3_column_type(m_stmt, i); }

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

Connection::~Connection() { close(); }

void Connection::openWith(const QString& file, const QString& key, int flags) {
    close();
    sqlite3* db = nullptr;
    int rc = sqlite3_open_v2(QFile::encodeName(file).constData(), &db, flags, nullptr);
    if (rc != SQLITE_OK) {
        const QString err = engineText(db, rc);
        sqlite3_close(db);
        throw DbError(err);
    }
    const QByteArray k = key.toUtf8();
    rc = sqlite3_key(db, k.constData(), int(k.size()));
    // 4 KiB pages: a quarter of the per-page decryption and authentication work of the 1 KiB default
    // on every scan. Part of the file format: every open must use the same size.
    if (rc == SQLITE_OK) rc = sqlite3_exec(db, "pragma cipher_page_size = 4096", nullptr, nullptr, nullptr);
    if (rc == SQLITE_OK)
        rc = sqlite3_exec(db, "select count(*) from sqlite_master", nullptr, nullptr, nullptr);
    if (rc != SQLITE_OK) {
        const QString err = engineText(db, rc);
        sqlite3_close(db);
        throw DbError(err);
    }
    sqlite3_busy_timeout(db, 2000);
    // The connection is used from one thread only, and pages are decrypted once into a 32 MiB cache
    // rather than again on every visit.
    sqlite3_exec(db, "pragma cache_size = -32768", nullptr, nullptr, nullptr);
    m_db = db;
    m_file = file;
    m_key = key;
    m_depth = 0;
}

void Connection::open(const QString& file, const QString& key) {
    if (!QFileInfo(file).isFile()) throw DbError(QStringLiteral("unable to open database file: %1").arg(file));
    openWith(file, key, SQLITE_OPEN_READWRITE | SQLITE_OPEN_NOMUTEX);
}

void Connection::create(const QString& file, const QString& key) {
    if (QFileInfo::exists(file)) throw DbError(QStringLiteral("数据库文件已存在：%1").arg(file));
    openWith(file, key, SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX);
}

void Connection::close() {
    if (!m_db) return;
    sqlite3_close_v2(m_db);
    m_db = nullptr;
    m_depth = 0;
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

qint64 Connection::lastInsertId() const { return sqlite3_last_insert_rowid(m_db); }

QString Connection::lastError() const { return m_db ? QString::fromUtf8(sqlite3_errmsg(m_db)) : QString(); }

void Connection::transaction(const std::function<void()>& fn) {
    const QString sp = QStringLiteral("sp%1").arg(m_depth);
    exec(m_depth == 0 ? QStringLiteral("begin immediate") : QStringLiteral("savepoint ") + sp);
    ++m_depth;
    try {
        fn();
    } catch (...) {
        --m_depth;
        if (m_depth == 0)
            sqlite3_exec(m_db, "rollback", nullptr, nullptr, nullptr);
        else
            sqlite3_exec(m_db, ("rollback to " + sp + "; release " + sp).toUtf8().constData(), nullptr, nullptr,
                         nullptr);
        throw;
    }
    --m_depth;
    try {
        exec(m_depth == 0 ? QStringLiteral("commit") : QStringLiteral("release ") + sp);
    } catch (...) {
        if (m_depth == 0) sqlite3_exec(m_db, "rollback", nullptr, nullptr, nullptr);
        throw;
    }
}

void Connection::copyTo(const QString& target, bool compact) const {
    if (!m_db) throw DbError(QStringLiteral("数据库连接未打开"));
    if (m_depth > 0) throw DbError(QStringLiteral("事务进行中，不能复制数据库"));
    const QString part = target + QStringLiteral(".part");
    QFile::remove(part);
    auto* self = const_cast<Connection*>(this);
    if (compact) {
        // The engine writes a fresh, compacted file under the same key (bound, never spliced into SQL).
        // An attached file takes the connection's open flags, which do not allow creating one: start
        // from an empty file, which the engine treats as an empty database.
        try {
            QFile empty(part);
            if (!empty.open(QIODevice::WriteOnly)) throw DbError(QStringLiteral("无法写入文件：%1").arg(part));
            empty.close();
            self->exec(QStringLiteral("attach database :file as compacted key :key"), {{"file", part}, {"key", m_key}});
            self->exec(QStringLiteral("pragma compacted.cipher_page_size = 4096"));
            self->scalar(QStringLiteral("select sqlcipher_export('compacted')"));
            self->exec(QStringLiteral("detach database compacted"));
        } catch (...) {
            sqlite3_exec(m_db, "detach database compacted", nullptr, nullptr, nullptr);
            QFile::remove(part);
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
        QFile::remove(part);
        throw DbError(QStringLiteral("无法替换文件：%1").arg(target));
    }
}

} // namespace kelb::db
