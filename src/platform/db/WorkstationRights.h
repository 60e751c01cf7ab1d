#pragma once

#include "platform/db/Connection.h"

#include <QString>
#include <QStringList>

// PostgreSQL: what the workstations' role (the role every workstation logs in with, whose
// password is on every workstation) may do in the program's schema. It reads and writes the
// hospital's rows; it can neither read a password verifier nor write a password, a user's or a
// group's rights, the rights objects or what makes an employee a user (his code, login name and
// whether he is discontinued), nor delete an employee: those change only through the functions of
// the delivered schema that the owner role owns, which check the rights of the employee logged on
// in the server session as the windows do. Nor does it write the schema's version or the backup
// devices.
namespace db {

// The tables only the owner reads: the password verifiers, the employees logged on in the
// server's sessions and the log-on challenges, in lower case. The backups the workstations' role
// takes leave them out.
const QStringList& ownerOnlyTables();

// The tables the workstations' role reads and does not write, in lower case: the users' rights,
// the rights groups and the rights objects, the schema's version and the backup devices (where
// every workstation's backups go), which steer every workstation.
const QStringList& readOnlyTables();

// Gives `role` its rights on every table, view and sequence of the connection's schema (and
// takes away any other it had there): run as the owner of the schema by the server wizard once
// it has built the schema, and by every restore once it has built it again. Throws DbError.
void grantWorkstationRights(Connection& owner, const QString& role);

// The roles that may connect to the connection's database besides its owner (the wizard lets
// the workstations' role alone connect); none where every role may.
QStringList workstationRoles(Connection& connection);

// `name` written into a statement as a delimited identifier.
QString delimitedIdentifier(const QString& name);

} // namespace db
