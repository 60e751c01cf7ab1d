#pragma once

#include "TestDatabase.h"

#include "server_config/ServerPreparation.h"

#include <QStringList>
#include <QTemporaryDir>

#include <memory>
#include <ostream>

namespace testsupport {

// A test of the server preparation: a work folder for database and backup folders (and the
// user's data location, where the wizard's default folders lie), the connection directory in
// the fixture's temporary settings place, and the PostgreSQL databases the test made dropped
// afterwards.
class ServerConfigTest : public DatabaseTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // A database name no other test uses, in mixed case and with a '-', so that quoting shows.
    QString newDatabaseName();
    // A workstations' role no other test uses; it and its owner role are dropped afterwards.
    QString newRoleName();
    // A choice for the engine the tests run on, with a new database name and folders in the work
    // folder.
    server_config::ServerChoice freshChoice();
    // The test's PostgreSQL server, as the wizard's page would name it: prepared as the test's
    // administrator, for a workstations' role of the test's own.
    void usePostgresServer(server_config::ServerChoice& choice);

    bool databaseExists(const QString& name, const server_config::ServerChoice& choice);
    // On `su`, the server administrator's connection to a prepared PostgreSQL database: the
    // rights objects of the program's menu, the administrator holding every right, and a clerk
    // (code 2, login "clerk", password "clerk-pw") who may add and edit accounts in Users
    // Management and do nothing else. The clerk's letters; empty when he could not be stored.
    static QString addUsersClerk(db::Connection& su);
    // What the login does: the last entry for Hospital, opened with its settings.
    std::unique_ptr<db::Connection> openThroughEntry();
    QString work(const QString& relative) const;

    QTemporaryDir work_;
    QStringList madeDatabases_;
    QStringList madeRoles_;
    QByteArray previousDataHome_;
    bool hadDataHome_ = false;
};

} // namespace testsupport
