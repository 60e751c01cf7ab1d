#pragma once

#include "platform/db/Connection.h"

#include <QString>

namespace db {

// A full backup of the connection's database into `filePath`. It is written to a temporary file
// beside the target and renamed into place only when complete, so a failed backup never
// destroys the previous one. False, with the reason in `error`, on failure.
// SQLite: the engine's online backup; PostgreSQL: pg_dump in its custom format, run as a program
// with an argument list (never through a shell).
bool backupDatabase(Connection& connection, const QString& filePath, QString* error);

// Replaces the connection's database with the one in the backup file, as a whole or not at all.
// SQLite: the online backup in the other direction; PostgreSQL: pg_restore in one transaction.
bool restoreDatabase(Connection& connection, const QString& filePath, QString* error);

} // namespace db
