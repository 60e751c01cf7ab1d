#pragma once

#include <QString>

// The database that the one connection uses: the database every exit backs up.
QString DefaultDatabaseName();

// The file that a backup device (a row of sys_BackupDevices) writes to; empty when there is no
// such device or it names no file.
QString BackupDevicePath(const QString& deviceName);

// A full backup of `databaseName`, the database of the one connection, to the backup device
// named by gBackUpAlias, replacing the device's earlier contents. The device's file must be
// named after the device with ".BAK" and lie in a folder that exists, and a file already there
// must be a backup of this database; otherwise nothing is written and the failure names the path.
// Shows "Backup of Accounts Data Base Completed Successfully" with the file written, or "Backup of
// Accounts Data Base Failed: " and the reason, and returns whether it succeeded. The command
// time-out is lifted during the backup and goes back to its previous value after it.
bool BackUpDatabase(const QString& databaseName);
