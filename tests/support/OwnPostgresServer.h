#pragma once

#include "platform/db/Connection.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

namespace testsupport {

// A PostgreSQL server of the test's own, in a temporary folder and listening only on a Unix
// socket there: a server the test may crash and start again, which the shared one never is. The
// newest server installed on the machine runs it, as the postgres user when the tests run as
// root, with the settings of a server whose log is written at every commit and by nothing else
// in between (no background writer, no autovacuum, no checkpoint of its own), so that a crash
// loses exactly what no commit wrote: a transaction still open then leaves no trace, and the
// restarted server hands out its transaction number again. A server left by a test program that
// did not end (killed, crashed) is stopped and removed by the next one made.
class OwnPostgresServer {
public:
    // Made and started; std::runtime_error, saying why, when it cannot be.
    OwnPostgresServer();
    // Stopped at once and removed.
    ~OwnPostgresServer();
    OwnPostgresServer(const OwnPostgresServer&) = delete;
    OwnPostgresServer& operator=(const OwnPostgresServer&) = delete;

    db::ConnectionSettings settings(const QString& database = QStringLiteral("postgres")) const;
    // A new database holding the delivered schema and seed (loaded once per server, copied for
    // each), and a connection to it.
    std::unique_ptr<db::Connection> openFreshDatabase();
    // Stops the server as a crash does (no checkpoint, every server process ended at once) and
    // starts it again: it recovers from its log.
    void crashAndRestart();
    // Restarts the server listening on 127.0.0.1 as well, on a free port of its own, with TLS:
    // `certificate` and `key` its own (PEM files, copied into its folder); there it takes TLS
    // connections alone (hostssl), as a shared server should. The port.
    int listenWithTls(const QString& certificate, const QString& key);

private:
    void serverProgram(const QString& program, const QStringList& arguments) const;
    void start() const;
    // Stops and removes the servers whose test program is gone.
    void removeLeftServers() const;

    QTemporaryDir dir_;
    QString bin_;
    QString user_;
    bool asPostgres_ = false;
    bool templateMade_ = false;
    int port_ = 5432; // its socket's number, and its port once it listens with TLS
    int databases_ = 0;
};

} // namespace testsupport
