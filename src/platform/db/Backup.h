#pragma once

#include "platform/db/Connection.h"

#include <QString>
#include <QStringList>

#include <functional>

namespace db {

// A full backup of the connection's database into `filePath`. It is written to a temporary file
// beside the target and renamed into place only when complete, so a failed backup never
// destroys the previous one and leaves no temporary file behind. False, with the reason in
// `error`, on failure (for pg_dump: what it wrote to its standard error).
// SQLite: the engine's online backup; PostgreSQL: pg_dump in its custom format, run as a program
// with an argument list (never through a shell).
bool backupDatabase(Connection& connection, const QString& filePath, QString* error);

// Replaces the connection's database with the one in the backup file, as a whole or not at all.
// The backup is examined first, read only, and refused before anything of the live database is
// touched unless it is a sound database of this system: SQLite, a database file that passes
// the engine's integrity check; PostgreSQL, an archive that pg_restore can list. Either way it
// must hold every table the live database holds. The error then says why it was refused.
// SQLite: the online backup in the other direction; PostgreSQL: pg_restore in one transaction.
// While another workstation holds a transaction, the restore waits at most the command
// time-out (30 seconds when there is none) and then gives up with restoreBusyText() (or the
// engine's reason), leaving the live database as it was.
// Once restored, and before it returns, the database passes the restore checks (below), each in
// a transaction of its own; `repairs`, when given, receives what they mended. A check that fails
// fails the restore, with an error that says the backup is in place but the check failed.
// `refusedFile`, when given, tells whether the file itself was refused on examination (not a
// backup of this database) rather than the restore failing.
bool restoreDatabase(Connection& connection, const QString& filePath, QString* error,
                     QStringList* repairs = nullptr, bool* refusedFile = nullptr);

// A check of a restored database that the layers above register (the ledger compares its totals
// with its lines): it runs inside a transaction that the restore opens, mends what it finds and
// returns one text per repair, empty when all was sound. It reports a failure by throwing.
using RestoreCheck = std::function<QStringList(Connection&)>;
// Registers (or, under the same name, replaces) a check; the checks run in the order of their
// first registration.
void registerRestoreCheck(const QString& name, RestoreCheck check);

// "Other workstations are using the database..."
QString restoreBusyText();

} // namespace db
