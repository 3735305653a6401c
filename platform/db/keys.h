#pragma once
// Which key opens a database file, and re-encrypting one under another key.
#include "platform/db/connection.h"

namespace kelb::db {

// True when the file is a database that opens with the key. A file that does not is left as it was.
bool opensWithKey(const QString& file, const QString& key);

// Rewrites every page of the open database under `key` (the engine does it in one transaction, so the
// file holds either key whole). The connection keeps the old key for its copies: close it and open the
// file again with the new key before using it further. Throws DbError with the engine's text.
void rekey(Connection& conn, const QString& key);

} // namespace kelb::db
