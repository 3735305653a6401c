#include "platform/db/keys.h"

#define SQLITE_HAS_CODEC 1 // declares the engine's key routines
#include <sqlite3.h>

namespace kelb::db {

bool opensWithKey(const QString& file, const QString& key) {
    try {
        Connection c;
        c.open(file, key);
        return true;
    } catch (const DbError&) {
        return false;
    }
}

void rekey(Connection& conn, const QString& key) {
    if (!conn.isOpen()) throw DbError(QStringLiteral("数据库没有打开，不能更换密码"));
    if (key.isEmpty()) throw DbError(QStringLiteral("数据库密码为空，不能去掉数据库的加密"));
    // The key goes to the engine as bytes, never into SQL text.
    const QByteArray k = key.toUtf8();
    if (sqlite3_rekey(conn.handle(), k.constData(), int(k.size())) != SQLITE_OK)
        throw DbError(conn.lastError());
}

} // namespace kelb::db
