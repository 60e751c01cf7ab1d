#pragma once

#include "platform/db/Connection.h"

#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantList>

// Whose a backup is, and what of the live database a restore keeps whatever the file holds. Each
// database is given an identity when it is made (gen_AppConfig.DatabaseIdentity, a random key,
// copied into every backup of it with the rest of its settings): a backup file is this
// database's when it holds the same identity, not when its settings name a backup device of the
// same name (every default database names its device after the database). A restore keeps the
// live database's identity, the backup device its settings name (gen_AppConfig.BackUpAlias) and
// every device's file (sys_BackupDevices), so that rows restored from another database or
// another folder never send this database's backups elsewhere.
namespace db {

// The identity of the connection's database; empty for one made before databases were given one
// (an earlier schema version) or without its settings row. Throws DbError.
QString databaseIdentity(Connection& connection);

// Whether the file at `filePath` is a backup of the connection's database: one of this
// program's backups (its settings, users and backup devices are there) that holds the same
// identity. Where the file or the database holds none (made by an earlier version of the
// program), a backup of an earlier version of this database counts as one as it did then: on
// SQLite when its settings name this database's backup device, on PostgreSQL when it is an
// archive of the database of this name. Throws DbError when the database cannot be read.
bool isBackupOfThisDatabase(Connection& connection, const QString& filePath);

// The identity the backup file at `filePath` holds (a backup of the connection's engine); empty
// when it holds none or is no backup of this program's.
QString backupFileIdentity(Connection& connection, const QString& filePath);

// The live database's own backup settings, read before a restore replaces its rows.
struct KeptBackupSettings {
    bool hasSettings = false; // the live settings row was there
    QVariant device;          // gen_AppConfig.BackUpAlias
    QString identity;
    QList<QVariantList> devices; // the rows of sys_BackupDevices
};
KeptBackupSettings keepBackupSettings(Connection& live);
// Puts them in the place of what the restored rows hold, inside the restore's transaction on the
// database being restored. Throws DbError.
void putBackBackupSettings(Connection& restored, const KeptBackupSettings& kept);

} // namespace db
