#pragma once

#include <QString>

namespace db {
struct ConnectionSettings;
}

// The database that the one connection uses: the database every exit backs up.
QString DefaultDatabaseName();

// The file that this workstation writes the backups of a backup device (a row of
// sys_BackupDevices) to (db::backupDevicePath); empty when there is no such device or it names no
// file.
QString BackupDevicePath(const QString& deviceName);

// `word` as a shell reads it as one word: as it stands when it holds nothing a shell would take
// otherwise, else in single quotes.
QString ShellWord(const QString& word);

// The server wizard's command that writes this workstation's connection entry for the shared
// server of `settings` anew, naming its own backup folder (the wizard's default): the further
// workstation's command of the README, with this workstation's server, port, role and database.
QString WorkstationEntryCommand(const db::ConnectionSettings& settings);

// A full backup of `databaseName`, the database of the one connection, to the backup device
// named by gBackUpAlias, replacing the device's earlier contents. The device's file must be
// named after the device with ".BAK" and lie in a folder that exists, and a file already there
// must be a backup of this database; otherwise nothing is written and the failure names the path
// and says what to do: the command that gives a workstation of a shared server a backup folder of
// its own, the folder to make again, the file to move aside, the setting that names the device.
// Shows "Backup of Accounts Data Base Completed Successfully" with the file written, or "Backup of
// Accounts Data Base Failed: " and the reason, and returns whether it succeeded. The command
// time-out is lifted during the backup and goes back to its previous value after it.
bool BackUpDatabase(const QString& databaseName);
