#pragma once
// Adding and deleting operators with their rights rows. Each change runs in one transaction, so an
// operator never exists without his rights rows, nor rights rows without their operator.
#include "platform/db/connection.h"

#include <QString>

namespace kelb::operators {

// Inserts the operator with the stored (hashed) form of the password and one rights row per catalogue
// function of 操作权限集合表, in the catalogue's order, all switched off. The caller has trimmed and
// checked the name and the password; a name already taken fails with the engine's error (the name is
// unique) and nothing is written. Throws db::DbError.
void addOperator(db::Connection& conn, const QString& name, const QString& password);

// Deletes the operator's rights rows and his row of 操作人员. The super user is never deleted
// (std::invalid_argument, nothing written). Throws db::DbError.
void deleteOperator(db::Connection& conn, const QString& name);

} // namespace kelb::operators
