#pragma once

#include "platform/db/Connection.h"

#include <QString>

namespace db {

// What opening a database did about its schema's version.
struct SchemaForward {
    int from = 0;       // the version the database held when it was opened
    int to = 0;         // the version it holds now
    QString backupFile; // the backup taken before the steps ran; empty when none ran
    QString refusal;    // why the database may not be used; empty when it may
};

// Brings the schema of the connection's database to the delivered version, as the program and the
// server wizard do when they open a database. A database of the delivered version is left as it
// is. One of an earlier version is backed up first, beside the exit backup's file (the backup
// device the settings name, settingsBackupDevice) in a file of its own named for the version
// it holds (backupBeforeSteps), then the steps after its version run in order inside one
// transaction, which records the delivered version; a failed backup or step leaves it as it was.
// The backup and the steps are taken under one lock: a second workstation opening the database at
// the same time waits, then finds the delivered version and does nothing (its `from` is then the
// delivered version). A database newer than the program is refused, naming both versions, and left
// as it is. On PostgreSQL only the database's owner, or a login that may act as the owner, runs the
// steps (the objects they make are the owner's, with the rights the owner gives the workstations'
// role); the workstations' role is refused and told to run the server wizard. A PostgreSQL
// database whose locale folds a Latin letter's case into another letter (Turkish) is refused
// first, in words that say how to make it again. Never throws.
SchemaForward bringSchemaForward(Connection& connection, const QString& databaseDir);

// What bringing `database` forward did, for the user: "The database ... was brought forward from
// schema version ... to version .... The backup taken before is ...."; empty when nothing was.
QString broughtForwardText(const SchemaForward& forward, const QString& database);

} // namespace db
