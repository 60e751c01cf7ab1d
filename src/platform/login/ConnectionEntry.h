#pragma once

#include "platform/db/Connection.h"

#include <QString>
#include <QVector>

namespace login {

// One entry of the connection directory that the server wizard writes and the login reads: which
// engine and which database an application opens. It never holds a password.
//  - SQLite: `ServerName` is the database folder, the file is <ServerName>/<DefaultDB>.db.
//  - PostgreSQL: `ServerName` is the host (a name or a socket folder), with `Port` and the role
//    `UserName`; `DefaultDB` is the database; `SslMode` and `SslRootCert` how the connection is
//    encrypted and whom its server must be (db::ConnectionSettings); `BackupFolder` the folder of
//    this workstation that its exit backups of that server's database go to, each workstation
//    keeping its own (empty, as an entry written by an earlier version has it: the backup
//    device's own folder).
struct ConnectionEntry {
    qint64 ApplicationID = 0;
    QString ApplicationCodeName; // "Hospital"
    QString Alias;               // the name shown
    QString ServerName;
    QString DefaultDB;
    QString ServerType; // "ReadnWrite"
    db::Engine Engine = db::Engine::SQLite;
    int Port = 5432;
    QString UserName;
    QString SslMode;
    QString SslRootCert;
    QString BackupFolder;

    QString sqliteFilePath() const;
    db::ConnectionSettings connectionSettings() const;
    // "SQLite: Hospital" / "PostgreSQL: Hospital on dbhost".
    QString description() const;
};

// This workstation's own backup folder, where the server wizard puts the backups unless told
// otherwise: ~/.local/share/Medivane/Backup/ (the user's data location), with a trailing '/'.
QString defaultBackupFolder();

// The server wizard as a user of this workstation runs it: the program beside this one, where the
// build puts the two, else its name alone.
QString wizardProgram();

// The INI file of the directory, in the user's configuration location.
QString connectionDirectoryFile();

// The entries, in the order of their ApplicationID; only those of `applicationCodeName` when one
// is given (compared without regard to case).
QVector<ConnectionEntry> readConnectionEntries(const QString& applicationCodeName = QString());

// Adds `entry` with the next ApplicationID. With `rebuild` the directory's earlier entries are
// removed first. False, with the reason, when the file cannot be written.
bool addConnectionEntry(ConnectionEntry entry, bool rebuild, QString* error);

} // namespace login
