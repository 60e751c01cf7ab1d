/*
 * Gives each test its own folders, database names and PostgreSQL roles, and clears them away
 * afterwards. Names are noted in the fixture's lists the moment they are handed out, before
 * anything is created, and the teardown drops whatever those lists hold. SQLite databases need no
 * such step, as their files lie in the temporary work folder. The remaining helpers build a
 * preparation choice from these names and look at what a preparation left behind.
 */
#include "ServerConfigFixture.h"

#include "platform/db/Transaction.h"
#include "platform/login/Rights.h"
#include "platform/login/RightsObjects.h"
#include "platform/login/UserAccounts.h"
#include "platform/menu/MenuItems.h"

#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>

namespace testsupport {

namespace {
// Shared by database and role names and raised before use: in process 4711 the first database is
// Zv-Hosp_4711_1 and a role asked for next is zv_role_4711_2. The process id keeps test programs
// running side by side apart.
int gNames = 0;

// Connects to the postgres maintenance database, because PostgreSQL refuses to drop the database a
// session is connected to.
db::ConnectionSettings pgServer() {
    db::ConnectionSettings s =
        db::ConnectionSettings::fromPostgresText(qEnvironmentVariable("HOSPITAL_TEST_PG"));
    s.database = QStringLiteral("postgres");
    return s;
}
} // namespace

void ServerConfigTest::SetUp() {
    DatabaseTest::SetUp();
    ASSERT_TRUE(work_.isValid());
    // qgetenv gives an empty array both for an unset and for an empty variable, so the flag is
    // what tells TearDown whether to restore or to unset.
    hadDataHome_ = qEnvironmentVariableIsSet("XDG_DATA_HOME");
    previousDataHome_ = qgetenv("XDG_DATA_HOME");
    qputenv("XDG_DATA_HOME", work(QStringLiteral("data")).toUtf8());
}

void ServerConfigTest::TearDown() {
    if (usingPostgres() && (!madeDatabases_.isEmpty() || !madeRoles_.isEmpty())) {
        db::Connection server;
        if (server.open(pgServer())) {
            for (const QString& name : madeDatabases_) {
                // Each drop has its own try, so one failure doesn't keep the rest from being
                // dropped. FORCE ends sessions a test left open, which would otherwise block the
                // drop.
                try {
                    server.execute(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)")
                                       .arg(server_config::quotedIdentifier(name)));
                } catch (const db::DbError&) {
                }
            }
            // The roles own nothing once their databases are gone.
            for (const QString& role : madeRoles_) {
                // IF EXISTS covers names that were handed out but never used for a role.
                try {
                    server.execute(QStringLiteral("DROP ROLE IF EXISTS %1, %2")
                                       .arg(server_config::quotedIdentifier(role),
                                            server_config::quotedIdentifier(
                                                server_config::ownerRoleName(role))));
                } catch (const db::DbError&) {
                }
            }
        }
    }
    if (hadDataHome_)
        qputenv("XDG_DATA_HOME", previousDataHome_);
    else
        qunsetenv("XDG_DATA_HOME");
    DatabaseTest::TearDown();
}

// cleanPath strips a trailing slash, which is why freshChoice appends one to its folders.
QString ServerConfigTest::work(const QString& relative) const {
    return QDir::cleanPath(work_.filePath(relative));
}

QString ServerConfigTest::newDatabaseName() {
    const QString name =
        QStringLiteral("Zv-Hosp_%1_%2").arg(QCoreApplication::applicationPid()).arg(++gNames);
    madeDatabases_ << name;
    return name;
}

QString ServerConfigTest::newRoleName() {
    const QString name =
        QStringLiteral("zv_role_%1_%2").arg(QCoreApplication::applicationPid()).arg(++gNames);
    madeRoles_ << name;
    return name;
}

// Each call takes and records a new role name, so two choices never share a role.
void ServerConfigTest::usePostgresServer(server_config::ServerChoice& c) {
    const db::ConnectionSettings s = pgServer();
    c.Engine = db::Engine::PostgreSQL;
    c.ServerName = s.host;
    c.Port = s.port;
    c.BuiltInLogin = true;
    c.AdminRole = s.user;
    c.Role = newRoleName();
}

server_config::ServerChoice ServerConfigTest::freshChoice() {
    server_config::ServerChoice c = server_config::defaultChoice();
    c.DBName = newDatabaseName();
    c.DBPath = work(QStringLiteral("db")) + QLatin1Char('/');
    c.BkPath = work(QStringLiteral("backups/new")) + QLatin1Char('/');
    c.DeliveredDir = databaseDir();
    if (usingPostgres()) {
        usePostgresServer(c);
        // Whoever prepares a shared server gives the administrator's first password.
        c.AdminPassword = QStringLiteral("admin-pw");
    }
    return c;
}

bool ServerConfigTest::databaseExists(const QString& name, const server_config::ServerChoice& c) {
    if (!usingPostgres()) {
        // The SQLite file's path is worked out from a whole choice, so a copy carries the name
        // asked about.
        server_config::ServerChoice named = c;
        named.DBName = name;
        return QFileInfo::exists(server_config::sqliteDatabaseFile(named));
    }
    // The name is bound as a value and compared exactly, so it needs no identifier quoting and its
    // case counts. A server that can't be reached also gives false.
    db::Connection server;
    if (!server.open(pgServer()))
        return false;
    return server
               .scalar(QStringLiteral("SELECT COUNT(*) FROM pg_database WHERE datname = ?"), {name},
                       0)
               .toInt() > 0;
}

QString ServerConfigTest::addUsersClerk(db::Connection& su) {
    db::Transaction tx(su);
    login::rebuildRightsObjects(su, menu::mainMenuItems());
    const QVector<login::RightsObject> objects = login::readRightsObjects(su);
    // One letter per rights object, with N as the start for all. ObjectId counts from 1 and the
    // string from 0, so object 3 is letter index 2.
    QString clerk(objects.size(), QLatin1Char('N'));
    for (const login::RightsObject& o : objects)
        if (o.MenuName == QLatin1String("mnuSecurityLoginInfo"))
            clerk[o.ObjectId - 1] = QLatin1Char('F'); // ALLOWED, ADD NEW, EDIT
    login::writeRightsLetters(su, 1, QString(objects.size(), QLatin1Char('Q')));
    su.execute(QStringLiteral("INSERT INTO Employees (EmployeeCode, EmployeeName, LoginName) "
                              "VALUES (2, 'Clerk', 'clerk')"));
    login::writeRightsLetters(su, 2, clerk);
    // Returning here skips the commit; callers take the empty string as failure.
    if (!login::storePassword(su, 1, 2, QStringLiteral("clerk-pw")))
        return {};
    tx.commit();
    return clerk;
}

// Null both when there is no entry and when the last one can't be opened.
std::unique_ptr<db::Connection> ServerConfigTest::openThroughEntry() {
    const auto entries = login::readConnectionEntries(QStringLiteral("Hospital"));
    if (entries.isEmpty())
        return nullptr;
    auto c = std::make_unique<db::Connection>();
    if (!c->open(entries.last().connectionSettings()))
        return nullptr;
    return c;
}

} // namespace testsupport
