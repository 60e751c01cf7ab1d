#pragma once

#include <QString>

// The database that the one connection uses: the database every exit backs up.
QString DefaultDatabaseName();

// The file that a backup device (a row of sys_BackupDevices) writes to; empty when there is no
// such device or it names no file.
QString BackupDevicePath(const QString& deviceName);

// A full backup of `databaseName`, the database of the one connection, to the backup device
// named by gBackUpAlias, replacing the device's earlier contents. Shows "Backup of Accounts Data
// Base Completed Successfully", or "Backup of Accounts Data Base Failed: " and the reason, and
// returns whether it succeeded. The command time-out is lifted during the backup and goes back to
// its previous value after it.
bool BackUpDatabase(const QString& databaseName);
