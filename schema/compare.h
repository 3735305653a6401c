#pragma once
// The schema a new database holds, as sqlite_master lists it, and the check of another file against it.
#include "platform/db/connection.h"

#include <QString>
#include <QStringList>
#include <vector>

namespace kelb::schema {

// One row of sqlite_master.
struct SchemaObject {
    QString type;  // "table", "index", "view", "trigger"
    QString name;
    QString table; // tbl_name
    QString sql;   // the statement that made it (empty for the engine's own indexes)
    bool addedLater = false; // an index that a database made before it was declared lacks
};

// Every object of a new database: the tables and indexes of the declaration with the statements that make
// them, and the engine's own sqlite_sequence table of the autonumber keys.
std::vector<SchemaObject> newDatabaseObjects();

// How the objects of the open database differ from newDatabaseObjects(): each missing, extra (a trigger, a
// view, any other object) or differently made object, as a line to show. Empty when they are the same. An
// index added later may be missing (an older installation or backup): addLaterIndexes() makes it.
QStringList schemaDifferences(db::Connection& conn);

// Makes the indexes added later that the open database lacks, in one transaction; how many were made.
int addLaterIndexes(db::Connection& conn);

} // namespace kelb::schema
