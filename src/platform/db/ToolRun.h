#pragma once

#include "platform/db/Connection.h"

#include <QByteArray>
#include <QProcessEnvironment>
#include <QString>
#include <QStringList>

#include <functional>

namespace db {

// A login for the connections and the programs (pg_dump, pg_restore) of one piece of work: a
// PostgreSQL role with the password typed for this moment, which is never written anywhere.
// An empty user is the connection's own login, whom the engine's password file or peer
// authentication admits.
struct RoleLogin {
    QString user;
    QString password;
    bool isEmpty() const { return user.isEmpty(); }
};

// The typed password reaches the engine only while one connection is opened: the client library
// reads it from the environment at that moment, and the earlier value (or its absence) is put
// back at once, so no program started later inherits it.
class PasswordWhileConnecting {
public:
    explicit PasswordWhileConnecting(const QString& password);
    ~PasswordWhileConnecting();
    PasswordWhileConnecting(const PasswordWhileConnecting&) = delete;
    PasswordWhileConnecting& operator=(const PasswordWhileConnecting&) = delete;

private:
    bool active_;
    bool hadValue_;
    QByteArray previous_;
};

// Opens `connection` with `settings`, as `login`'s user when one is given (with its password, if
// any); false with the connection's lastError().
bool openAs(Connection& connection, ConnectionSettings settings, const RoleLogin& login);

// PostgreSQL: `password` of the role `role` as the server keeps it (its SCRAM verifier), made
// on this side of the connection, so the password itself never reaches the server, its log or
// a statement. Throws DbError.
QString encryptedRolePassword(Connection& connection, const QString& role, const QString& password);

// The environment of a PostgreSQL program that connects as `settings` say (their encryption and
// root certificate) and as `login`: its password, if any, in the program's own environment only.
QProcessEnvironment toolEnvironment(const ConnectionSettings& settings,
                                    const RoleLogin& login = {});

// The host, port and user options of pg_dump and pg_restore for `settings` (the user of `login`
// when one is given), never asking for a password.
QStringList postgresToolArguments(const ConnectionSettings& settings, const RoleLogin& login = {});

struct ToolResult {
    bool ok = false;
    QString output; // standard output (empty when it was handed line by line)
    QString error;  // why it failed: its standard error, or how it ended
};

// Runs a program with an argument list (never through a shell) to its end; `whileRunning`, when
// given, is called about five times a second until it has finished.
ToolResult
runTool(const QString& program, const QStringList& args,
        const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment(),
        const std::function<void()>& whileRunning = {});

// The same, its standard output handed over line by line (without the line's end) as it comes,
// none of it kept. `eachLine` returns false to stop the program: the result is then not ok and
// its error empty.
ToolResult runToolByLine(const QString& program, const QStringList& args,
                         const QProcessEnvironment& environment,
                         const std::function<bool(const QByteArray& line)>& eachLine);

} // namespace db
