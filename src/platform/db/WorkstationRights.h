#pragma once

#include "platform/db/Connection.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

// PostgreSQL: what the workstations' role (the role every workstation logs in with, whose
// password is on every workstation) may do in the program's schema. It reads and writes the rows
// of every table but where a limit registered by the layer that owns the rows says otherwise (the
// login's: its password verifiers, sessions, rights, users and settings); the schema's version and
// the backup devices, which steer every workstation, it reads and does not write, and the save
// tokens it neither reads nor writes.
namespace db {

// What the role may not do with the rows of some tables. Names in lower case.
struct WorkstationLimits {
    // A table whose rows the role neither reads nor writes (the backups it takes leave it out).
    QStringList ownerOnly;
    // A table it reads and does not write.
    QStringList readOnly;
    // A table it reads and writes but for some columns, from which it deletes only when
    // `deletes` says so.
    struct Columns {
        QString table;
        QStringList notInserted;
        QStringList notUpdated;
        bool deletes = true;
    };
    QList<Columns> columns;
};

// Registers (or, under the same name, replaces) limits: grantWorkstationRights applies every
// one registered.
void registerWorkstationLimits(const QString& name, const WorkstationLimits& limits);

// The tables only the owner reads, of every registered limit, in lower case.
QStringList ownerOnlyTables();

// Gives `role` its rights on every table, view and sequence of the connection's schema (and
// takes away any other it had there): run as the owner of the schema by the server wizard once
// it has built the schema, and by every restore once it has built it again. Throws DbError, also
// when no limits were registered (the role would be given every row).
void grantWorkstationRights(Connection& owner, const QString& role);

// The roles that may connect to the connection's database besides its owner (the wizard lets
// the workstations' role alone connect); none where every role may.
QStringList workstationRoles(Connection& connection);

// `name` written into a statement as a delimited identifier.
QString delimitedIdentifier(const QString& name);

// PostgreSQL: runs `pattern` with the names and values of `values` put in by the server itself
// (format's %I and %L), for the statements that take no parameters (roles, rights). Throws
// DbError.
void executeFormatted(Connection& connection, const QString& pattern, const QVariantList& values);

// PostgreSQL, run by the server's administrator: makes `role` a role that may log in and is
// neither a superuser nor allowed to create databases or roles, or makes the role of that name
// so when there is one; with `password` (kept as its verifier, made on this side: the password
// itself reaches no statement and no log) when one is given. The program's two roles, the owner
// of its schema and the workstations' role, are made so. Throws DbError.
void makeProgramRole(Connection& server, const QString& role, const QString& password = {});

// PostgreSQL: of the roles besides its owner, the workstations' role `role` alone may connect to
// the database `database` (run on `server` by the server's administrator or the owner), may use
// its schema and has its rights on every table and sequence the owner makes there from now on
// (run on `owner`, a connection to it as its owner, before the schema is built), but may create
// nothing in it. Throws DbError.
void admitWorkstationsRole(Connection& server, Connection& owner, const QString& database,
                           const QString& role);

} // namespace db
