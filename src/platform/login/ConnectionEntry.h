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
//    encrypted and whom its server must be (db::ConnectionSettings).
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

    QString sqliteFilePath() const;
    db::ConnectionSettings connectionSettings() const;
    // "SQLite: Hospital" / "PostgreSQL: Hospital on dbhost".
    QString description() const;
};

// The INI file of the directory, in the user's configuration location.
QString connectionDirectoryFile();

// The entries, in the order of their ApplicationID; only those of `applicationCodeName` when one
// is given (compared without regard to case).
QVector<ConnectionEntry> readConnectionEntries(const QString& applicationCodeName = QString());

// Adds `entry` with the next ApplicationID. With `rebuild` the directory's earlier entries are
// removed first. False, with the reason, when the file cannot be written.
bool addConnectionEntry(ConnectionEntry entry, bool rebuild, QString* error);

} // namespace login
