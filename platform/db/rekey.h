#pragma once
// Re-encrypting a database file under another key.
#include "platform/db/connection.h"

namespace kelb::db {

// Rewrites every page of the open database under `key` (the engine does it in one transaction, so the
// file holds either key whole). The connection keeps the old key for its copies: close it and open the
// file again with the new key before using it further. Throws DbError with the engine's text.
void rekey(Connection& conn, const QString& key);

} // namespace kelb::db
