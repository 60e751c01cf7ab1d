#pragma once

#include "QtPrinters.h"

#include "platform/db/Backup.h"
#include "platform/db/Connection.h"
#include "platform/db/ToolRun.h"
#include "platform/ui/MessageBox.h"

#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <utility>

namespace testsupport {

// True when HOSPITAL_TEST_PG names a PostgreSQL server ("host=... port=... user=...") for the
// tests; they run on SQLite otherwise.
bool usingPostgres();

// The delivered database files the tests build from.
QString databaseDir();

// PostgreSQL: the program's two roles on the tests' server, made by its administrator as the
// server wizard makes them: the workstations' role, which the windows, saves, reports and log-ons
// of the tests connect as, and the owner of the program's schema, which builds it, runs its
// steps and restores it. No case acts as the server's administrator (HOSPITAL_TEST_PG) but one
// that makes roles or databases, as the one who prepares a server does.
QString workstationsRole();
QString ownerRole();
// Whom a restore runs as: the owner on PostgreSQL (the tests' server trusts its local logins, so
// no password), nobody on SQLite (the connection's own file).
db::RoleLogin ownerLogin();
// A new connection to the database of `connection` as the workstations' role (logged on as a
// user of every right, logOnElsewhere), or as the owner of its schema; on SQLite another connection
// to the same file (a file has no roles).
std::unique_ptr<db::Connection> connectAsWorkstation(const db::Connection& connection);
// The connection the case's set-up writes through into the database of `connection`, for the rows
// a case gives the data as other windows would have kept them (sessions, masters, documents
// "stored elsewhere"): on PostgreSQL one as the owner of its schema, kept until the case ends
// (the user a case logs on may hold no right on those windows, and the role writes only what his
// rights allow); on SQLite `connection` itself. Main thread only.
db::Connection& setUpConnection(db::Connection& connection);
// Closes the set-up connections of the case (DatabaseTest::TearDown).
void closeSetUpConnections();
// PostgreSQL, a connection of the workstations' role to a database of the tests' template: its
// server session logged on as the administrator (the tests' password), as a workstation is once
// its clerk has logged on, so that the case's set-up may write what a window writes (the role
// writes nothing from a session that logged nobody on). A case logs on as another user when it
// wants his rights (logOnAs). Nothing on SQLite, or for another role. Throws DbError.
void logOnForTests(db::Connection& connection);
// The same for another workstation at work beside the case's: logged on as a user of the tests'
// who holds every right (whatever rights the case gave the administrator), code kElsewhereUser.
void logOnElsewhere(db::Connection& connection);
inline constexpr qint64 kElsewhereUser = 9999;
// The same for another workstation of the case's user: logged on as the user the case logged the
// program on as (the login's user code, logOnAs), the administrator when it logged nobody on.
void logOnAsTheCasesUser(db::Connection& connection);
// PostgreSQL, on a connection as the owner of a database of the delivered schema: the database as
// its first log-on and the preparation of its server leave it, for logOnForTests: the rights
// objects of the program's menu (when it has none) and the administrator's password, the tests'.
void prepareLogOn(db::Connection& owner);
std::unique_ptr<db::Connection> connectAsOwner(const db::Connection& connection);
// Runs `setUp` on the database of `connection` as the owner of its schema, for what a case's
// set-up writes that the workstations' role may not (rights, password verifiers, login names,
// backup devices); on SQLite on `connection` itself.
void asOwner(db::Connection& connection, const std::function<void(db::Connection&)>& setUp);
// PostgreSQL, on a connection of the server's administrator (a superuser): makes the program's
// two roles as the server wizard makes them (a case that needs the administrator: only he may).
void makeProgramRoles(db::Connection& server);
// A new database `name` as the server wizard makes one (from `templateName` when given): made by
// the server's administrator, owned by the owner role, the workstations' role alone admitted
// besides it; with `load`, the delivered schema built in it by the owner and the workstations'
// role given its rights on it. The owner's connection to it.
std::unique_ptr<db::Connection> makeProgramDatabase(db::Connection& server, const QString& name,
                                                    const QString& templateName, bool load);
// Restores the database of `connection` from `file` as the program's Restore window does: on
// PostgreSQL as the owner of its schema (db::restoreDatabase, whose arguments these are, the
// owner's login put in `options`).
db::RestoreOutcome restoreAsOwner(db::Connection& connection, const QString& file,
                                  db::RestoreOptions options = {});
// Logs the employee `code` on at `connection` through the program's log-on, as the login window
// does, alike on both engines (on PostgreSQL the server session then acts for him; SQLite keeps
// no log-on). With his `password`, when the case gave him one; otherwise he is given first, as the
// owner may, a password of the tests' and, where he has none, a login name (and an employee's row
// where his code names none: whoever logs on is an employee). Throws DbError when the log-on is
// refused.
void logOnAs(db::Connection& connection, qint64 code, const QString& password = QString());

// Builds the template database of a test run (the CTest fixture MedivaneTemplate, before every
// test): on SQLite a file in the build folder, on PostgreSQL a database of the server. Both hold
// the delivered schema and seed; a test program run without the fixture builds what is missing.
void prepareTemplate();

// A database with the whole delivered schema and seed and nothing else, on the engine the
// environment chooses. SQLite: a copy of the template file; PostgreSQL: a database of a pool of
// copies of the template, leased to this test and reset to the template's rows, connected as the
// workstations' role and logged on as the administrator (logOnForTests); the template holds the
// rights objects of the program's menu and the administrator's tests' password.
std::unique_ptr<db::Connection> openFreshDatabase();
// A brand-new database with nothing in it, on the same engine; on PostgreSQL owned by the owner
// role, which the connection logs in as (it builds the schema), the workstations' role admitted.
std::unique_ptr<db::Connection> openEmptyDatabase();
// A database as the program made it before the schema's versions were recorded (schema version
// 0): built from the delivered files of that time, kept in tests/database/before-versions, on the
// same engine. Removed with dropDatabase.
std::unique_ptr<db::Connection> openDatabaseBeforeVersions();
// A database as the program of schema version `version` made it (0 up to the delivered version),
// built from the delivered files of that version: those of tests/database/before-versions with
// the files each later version changed (tests/database/versions/N) in their place, the delivered
// files themselves for the delivered version. On the same engine; removed with dropDatabase. On
// PostgreSQL built as openEmptyDatabase's, the workstations' role then given its rights, and
// connected as the owner.
std::unique_ptr<db::Connection> openDatabaseOfVersion(int version);
// The program's backup device, a file in `folder`, set on `c` as the program's backup alias: where
// bringing the database forward writes its copy before the first step.
void setBackupDeviceIn(db::Connection& c, const QTemporaryDir& folder);
// The folder of the delivered files of schema version `version` (below the delivered one) put
// together in `into`, as openDatabaseOfVersion builds from: the server wizard's database folder
// of a program of that version. Throws DbError.
QString databaseFilesOfVersion(int version, const QTemporaryDir& into);
// Removes a database that openEmptyDatabase made, or gives a leased one back to the pool.
void dropDatabase(std::unique_ptr<db::Connection> connection);

// The fixture of every test that touches the database or a window: a fresh database set as
// db::gConnection, the message-box stand-in, and per-workstation options in a temporary place.
class DatabaseTest : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;
    // The test's database: openFreshDatabase(), or another server's (a fixture of a server the
    // test may restart), and where it goes when the test ends.
    virtual std::unique_ptr<db::Connection> openDatabase() { return openFreshDatabase(); }
    virtual void closeDatabase(std::unique_ptr<db::Connection> connection) {
        dropDatabase(std::move(connection));
    }

    // The test's database as a workstation uses it: on PostgreSQL as the workstations' role.
    db::Connection& conn() { return *connection_; }
    // The same database as the owner of its schema, for the set-up a case needs that the
    // workstations' role may not write (a password's verifier, a rights row, the schema's version,
    // a backup device, a table of the case's own); each use says why. No window uses it. On
    // SQLite the case's own connection.
    db::Connection& owner();
    // A case's set-up of the settings (gen_AppConfig), run as the owner: the workstations' role
    // only reads them, and the program writes them through the settings' own save alone
    // (setup::saveAppConfig, which its own cases exercise).
    void writeSettings(const QString& sql, const QVariantList& params = {}) {
        owner().execute(sql, params);
    }
    ui::ScriptedMessages& messages() { return *messages_; }
    // What a COUNT query counts, and the vouchers and voucher lines stored.
    int count(const QString& sql, const QVariantList& params = {}) {
        return conn().scalar(sql, params, 0).toInt();
    }
    int vouchers() { return count(QStringLiteral("SELECT COUNT(*) FROM Voucher")); }
    int voucherLines() { return count(QStringLiteral("SELECT COUNT(*) FROM VoucherDetails")); }

    std::unique_ptr<db::Connection> connection_;
    std::unique_ptr<ui::ScriptedMessages> messages_;
    QTemporaryDir settingsDir_;
};

} // namespace testsupport
