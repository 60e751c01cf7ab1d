/*
 * Opens PostgreSQL connections under a given login and runs external programs, turning how they
 * end into a ToolResult. A login reaches the client library through the process environment, but
 * reaches a program through an environment and an argument list built for it alone. Both run
 * functions share one start and one finish step and differ in between: one collects the output,
 * the other cuts it into lines as it arrives. Each blocks its caller until the program has ended
 * or been stopped.
 */
#include "platform/db/ToolRun.h"

#include "platform/db/Progress.h"

#include <QProcess>

#include <libpq-fe.h>

namespace db {

// The earlier value is read in the initialisers, before the body overwrites it. An empty password
// leaves the object inactive, so a PGPASSWORD already set stays in force.
PasswordWhileConnecting::PasswordWhileConnecting(const QString& password)
    : active_(!password.isEmpty()), hadValue_(qEnvironmentVariableIsSet("PGPASSWORD")),
      previous_(qgetenv("PGPASSWORD")) {
    if (active_)
        qputenv("PGPASSWORD", password.toUtf8());
}

PasswordWhileConnecting::~PasswordWhileConnecting() {
    if (!active_)
        return;
    // qgetenv gives an empty array both for an unset variable and for an empty one, so hadValue_
    // decides between restoring and removing.
    if (hadValue_)
        qputenv("PGPASSWORD", previous_);
    else
        qunsetenv("PGPASSWORD");
}

bool openAs(Connection& connection, ConnectionSettings settings, const RoleLogin& login) {
    if (settings.engine != Engine::PostgreSQL || login.isEmpty())
        return connection.open(settings);
    // `settings` is a copy, so the caller's own user stays as it was.
    settings.user = login.user;
    // Must outlive the call below: the destructor restores the environment only after open() has
    // returned.
    PasswordWhileConnecting password(login.password);
    return connection.open(settings);
}

QString encryptedRolePassword(Connection& connection, const QString& role,
                              const QString& password) {
    auto* handle = connection.engine() == Engine::PostgreSQL
                       ? static_cast<PGconn*>(connection.nativeHandle())
                       : nullptr;
    if (!handle)
        throw DbError(QStringLiteral("A role's password is kept only by a PostgreSQL server."),
                      QString());
    // With a null algorithm libpq asks the server for its password_encryption setting, so the
    // connection must be open and able to run a query.
    char* verifier = PQencryptPasswordConn(handle, password.toUtf8().constData(),
                                           role.toUtf8().constData(), nullptr);
    if (!verifier)
        throw DbError(QStringLiteral("The password of %1 could not be encrypted: %2")
                          .arg(role, QString::fromUtf8(PQerrorMessage(handle)).trimmed()),
                      QString());
    // Copied before the buffer, which libpq allocated, is released.
    const QString out = QString::fromUtf8(verifier);
    PQfreemem(verifier);
    return out;
}

QProcessEnvironment toolEnvironment(const ConnectionSettings& settings, const RoleLogin& login) {
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    if (!login.isEmpty() && !login.password.isEmpty())
        environment.insert(QStringLiteral("PGPASSWORD"), login.password);
    // An empty setting leaves any inherited variable in place; the same holds for the root
    // certificate.
    if (!settings.sslMode.isEmpty())
        environment.insert(QStringLiteral("PGSSLMODE"), settings.sslMode);
    if (!settings.sslRootCert.isEmpty())
        environment.insert(QStringLiteral("PGSSLROOTCERT"), settings.sslRootCert);
    return environment;
}

QStringList postgresToolArguments(const ConnectionSettings& s, const RoleLogin& login) {
    QStringList args;
    if (!s.host.isEmpty())
        args << QStringLiteral("--host=") + s.host;
    args << QStringLiteral("--port=") + QString::number(s.port);
    const QString user = login.isEmpty() ? s.user : login.user;
    if (!user.isEmpty())
        args << QStringLiteral("--username=") + user;
    // Makes a missing password an immediate failure instead of a prompt nobody would answer.
    args << QStringLiteral("--no-password");
    return args;
}

namespace {

bool startTool(QProcess& p, const QString& program, const QStringList& args,
               const QProcessEnvironment& environment, ToolResult* r) {
    p.setProcessEnvironment(environment);
    p.start(program, args);
    // The 30 seconds limit only the start, not the run.
    if (!p.waitForStarted(30000)) {
        r->error = QStringLiteral("%1 could not be started: %2").arg(program, p.errorString());
        return false;
    }
    return true;
}

// How the program ended, into `r`.
void finishTool(QProcess& p, const QString& program, ToolResult* r) {
    const QString stderrText = QString::fromLocal8Bit(p.readAllStandardError()).trimmed();
    // Checked first, because an exit code means something only after a normal exit.
    if (p.exitStatus() != QProcess::NormalExit) {
        r->error = QStringLiteral("%1 stopped unexpectedly: %2")
                       .arg(program, stderrText.isEmpty() ? p.errorString() : stderrText);
        return;
    }
    if (p.exitCode() != 0) {
        r->error =
            stderrText.isEmpty()
                ? QStringLiteral("%1 failed with exit code %2.").arg(program).arg(p.exitCode())
                : QStringLiteral("%1 failed: %2").arg(program, stderrText);
        return;
    }
    r->ok = true;
}

} // namespace

ToolResult runTool(const QString& program, const QStringList& args,
                   const QProcessEnvironment& environment,
                   const std::function<void()>& whileRunning) {
    ToolResult r;
    QProcess p;
    if (!startTool(p, program, args, environment, &r))
        return r;
    QByteArray output;
    while (!p.waitForFinished(200)) {
        // waitForFinished also returns false when no process is running any more, not just after
        // its 200 ms; without this check the loop could go on forever.
        if (p.state() == QProcess::NotRunning)
            break;
        output += p.readAllStandardOutput();
        if (whileRunning)
            whileRunning();
    }
    output += p.readAllStandardOutput();
    // Decoded in one go, so a multi-byte character split between two reads stays whole.
    r.output = QString::fromLocal8Bit(output);
    finishTool(p, program, &r);
    return r;
}

ToolResult runToolByLine(const QString& program, const QStringList& args,
                         const QProcessEnvironment& environment,
                         const std::function<bool(const QByteArray& line)>& eachLine) {
    ToolResult r;
    QProcess p;
    // What it writes to its standard error is read at the end; a program that writes much of it
    // would otherwise wait on a full pipe.
    p.setProcessChannelMode(QProcess::SeparateChannels);
    if (!startTool(p, program, args, environment, &r))
        return r;
    QByteArray pending;
    bool stopped = false;
    // Hands over the complete lines and keeps the rest: with "ab\ncd" pending, "ab" is handed,
    // `start` becomes 3 and "cd" waits for the next read. At the end, a last line without a line
    // break is handed too.
    const auto hand = [&](bool atEnd) {
        pending += p.readAllStandardOutput();
        qsizetype start = 0;
        for (qsizetype end; !stopped && (end = pending.indexOf('\n', start)) >= 0; start = end + 1)
            stopped = !eachLine(pending.mid(start, end - start));
        pending.remove(0, start);
        if (atEnd && !stopped && !pending.isEmpty()) {
            stopped = !eachLine(pending);
            pending.clear();
        }
    };
    while (!stopped && p.state() != QProcess::NotRunning) {
        p.waitForReadyRead(200);
        hand(false);
        reportAlive();
    }
    if (stopped) {
        p.kill();
        p.waitForFinished();
        return r;
    }
    p.waitForFinished();
    // Output can remain after the exit, and `eachLine` may still refuse it; the result is then not
    // ok even though the program ended by itself.
    hand(true);
    if (stopped)
        return r;
    finishTool(p, program, &r);
    return r;
}

} // namespace db
