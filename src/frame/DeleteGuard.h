#pragma once

#include <QString>

namespace db {
class Connection;
}

// The delete guard: before a master record or a document is deleted, counts the rows of every
// table that TableRelationships says refers to it. When any exist it shows, in one critical box,
// an empty first line and then one line per referring table that has rows, and returns true: the
// deletion must be refused. Runs inside the delete's transaction when there is one. A
// relationship row naming a table or column that does not exist is an error, not a silent pass.
bool CheckReferences(const QString& tableName, const QString& keyColumn, qint64 keyValue);

// The same check without a message box, on `c`: the message CheckReferences shows, empty when
// nothing refers to the record (for a check repeated inside a delete's transaction).
QString ReferencesMessage(db::Connection& c, const QString& tableName, const QString& keyColumn,
                          qint64 keyValue);
