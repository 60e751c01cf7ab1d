// The server preparation on the engine the tests run on: a fresh server, reruns with and without
// the switches, the database that is not there, and a step that fails midway.
#include "Restored.h"
#include "ServerConfigFixture.h"

#include "platform/db/Backup.h"
#include "platform/db/DumpArchive.h"
#include "platform/db/RecordSet.h"
#include "platform/db/SchemaLoader.h"
#include "platform/db/Transaction.h"
#include "platform/login/AccountRights.h"
#include "platform/login/ConnectionEntry.h"
#include "platform/login/LoginManager.h"
#include "platform/login/Password.h"
#include "platform/login/Rights.h"
#include "platform/login/RightsObjects.h"
#include "platform/login/UserAccounts.h"
#include "platform/menu/MenuItems.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

using namespace server_config;
using testsupport::ServerConfigTest;

namespace {

QString backUpAlias(db::Connection& c) {
    return c.scalar(QStringLiteral("SELECT BackUpAlias FROM gen_AppConfig")).toString();
}

int deviceRows(db::Connection& c) {
    return c.scalar(QStringLiteral("SELECT COUNT(*) FROM sys_BackupDevices")).toInt();
}

// The owner's, group's and others' rights on a file (the user's bits repeat the owner's).
QFile::Permissions ownAndOthers(const QString& path) {
    return QFileInfo(path).permissions() & ~(QFile::ReadUser | QFile::WriteUser | QFile::ExeUser);
}

} // namespace

TEST_F(ServerConfigTest, FreshServerIsPreparedAndTheLoginOpensItThroughTheEntry) {
    ServerChoice c = freshChoice();
    c.AdminPassword = QStringLiteral("first'Pass;word");
    c.Password = QStringLiteral("pa;ss{w}rd");
    const bool hadPgPassword = qEnvironmentVariableIsSet("PGPASSWORD");

    const PreparationResult r = PrepareServer(c);
    ASSERT_TRUE(r.ok) << r.failedStep.toStdString() << ": " << r.reason.toStdString();
    EXPECT_TRUE(r.notices.isEmpty());
    // The password of the run was not left behind for anything started later.
    EXPECT_EQ(qEnvironmentVariableIsSet("PGPASSWORD"), hadPgPassword);

    const auto entries = login::readConnectionEntries();
    ASSERT_EQ(entries.size(), 1);
    const login::ConnectionEntry& e = entries.first();
    EXPECT_EQ(e.ApplicationCodeName, QStringLiteral("Hospital"));
    EXPECT_EQ(e.Alias, QStringLiteral("Medivane"));
    EXPECT_EQ(e.DefaultDB, c.DBName);
    EXPECT_EQ(e.ServerType, QStringLiteral("ReadnWrite"));
    EXPECT_EQ(e.Engine, c.Engine);
    if (testsupport::usingPostgres()) {
        EXPECT_EQ(e.ServerName, c.ServerName);
        EXPECT_EQ(e.UserName, c.Role);
    } else {
        EXPECT_EQ(e.ServerName, work(QStringLiteral("db")));
        const QString file = work(QStringLiteral("db")) + "/" + c.DBName + ".db";
        EXPECT_TRUE(QFileInfo::exists(file));
        // The database is its user's alone.
        EXPECT_EQ(ownAndOthers(file), QFile::ReadOwner | QFile::WriteOwner);
    }
    // So is the backup folder the run made.
    EXPECT_EQ(ownAndOthers(work(QStringLiteral("backups/new"))),
              QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner);
    QFile directory(login::connectionDirectoryFile());
    ASSERT_TRUE(directory.open(QIODevice::ReadOnly));
    EXPECT_FALSE(directory.readAll().contains("pa;ss")) << "no password in the directory";

    auto db = openThroughEntry();
    ASSERT_TRUE(db) << "the login cannot open the database of the entry";
    EXPECT_EQ(backUpAlias(*db), c.DBName + "bk");
    auto device = db->query(QStringLiteral("SELECT DeviceName, DeviceType, PhysicalPath FROM "
                                           "sys_BackupDevices"));
    ASSERT_EQ(device.recordCount(), 1);
    EXPECT_EQ(device.text("DeviceName"), c.DBName + "bk");
    EXPECT_EQ(device.text("DeviceType"), QStringLiteral("disk"));
    EXPECT_EQ(device.text("PhysicalPath"),
              work(QStringLiteral("backups/new")) + "/" + c.DBName + "bk.BAK");
    EXPECT_TRUE(QFileInfo(work(QStringLiteral("backups/new"))).isDir());
    // The delivered content is there, and the administrator's password only as its hash (on
    // PostgreSQL the entry's role may not read it: the server's administrator does).
    EXPECT_EQ(login::checkLogin(*db, QStringLiteral("admin"), c.AdminPassword).check,
              login::LoginCheck::Accepted);
    db::Connection reader;
    if (testsupport::usingPostgres()) {
        db::ConnectionSettings server =
            db::ConnectionSettings::fromPostgresText(qEnvironmentVariable("HOSPITAL_TEST_PG"));
        server.database = c.DBName;
        ASSERT_TRUE(reader.open(server)) << reader.lastError().toStdString();
    }
    const QString hash =
        (testsupport::usingPostgres() ? reader : *db)
            .scalar(QStringLiteral("SELECT Password FROM sec_Passwords WHERE EmployeeCode = 1"))
            .toString();
    EXPECT_NE(hash, c.AdminPassword);
    EXPECT_TRUE(login::PasswordMatchesStored(c.AdminPassword, hash));
}

// PostgreSQL: the database belongs to an owner role of its own; the workstations' role (the one
// of the entry) reads and writes the rows but may not change the schema, create databases or
// make roles, and no other role may connect to the database. A backup taken as the
// workstations' role restores as the owner, and the workstations' role keeps its rights on the
// tables the restore makes.
TEST_F(ServerConfigTest, TheWorkstationsRoleWritesRowsAndTheOwnerKeepsTheSchema) {
    if (!testsupport::usingPostgres())
        GTEST_SKIP() << "roles are PostgreSQL's";
    ServerChoice c = freshChoice();
    c.OwnerPassword = QStringLiteral("owner's pass");
    c.RolePassword = QStringLiteral("role's pass");
    const PreparationResult r = PrepareServer(c);
    ASSERT_TRUE(r.ok) << r.failedStep.toStdString() << ": " << r.reason.toStdString();
    EXPECT_TRUE(r.notices.isEmpty());
    const QString owner = ownerRoleName(c.Role);

    auto db = openThroughEntry();
    ASSERT_TRUE(db);
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT current_user")).toString(), c.Role);
    EXPECT_EQ(
        db->scalar(QStringLiteral("SELECT pg_get_userbyid(datdba) FROM pg_database WHERE datname = "
                                  "current_database()"))
            .toString(),
        owner);
    EXPECT_EQ(
        db->scalar(QStringLiteral("SELECT COUNT(*) FROM pg_tables WHERE schemaname = 'public' AND "
                                  "tableowner <> ?"),
                   {owner})
            .toInt(),
        0);
    // The roles: no superuser, neither may create databases or roles; the passwords as verifiers.
    auto roles = db->query(
        QStringLiteral("SELECT rolname, rolsuper, rolcreatedb, rolcreaterole FROM pg_roles "
                       "WHERE rolname IN (?, ?)"),
        {c.Role, owner});
    ASSERT_EQ(roles.recordCount(), 2);
    for (roles.moveFirst(); !roles.eof(); roles.moveNext()) {
        EXPECT_FALSE(roles.value("rolsuper").toBool());
        EXPECT_FALSE(roles.value("rolcreatedb").toBool());
        EXPECT_FALSE(roles.value("rolcreaterole").toBool());
    }
    // The rows: read, written from a session logged on (the role writes nothing otherwise), the
    // delivered procedures' triggers running.
    ASSERT_EQ(login::checkLogin(*db, QStringLiteral("admin"), c.AdminPassword).userCode, 1);
    login::prepareFirstUse(*db, 1, &menu::mainMenuItems());
    db->execute(QStringLiteral("INSERT INTO gen_RegionInfo (RegionTitle) VALUES ('North')"));
    EXPECT_THROW(db->execute(QStringLiteral("UPDATE gen_AppConfig SET CompanyPrefix = 'NEW'")),
                 db::DbError)
        << "the settings are the owner's function's to write";
    EXPECT_EQ(db->execute(QStringLiteral("DELETE FROM gen_RegionInfo WHERE RegionTitle = 'North'")),
              1);
    // Not the schema, nor databases or roles.
    for (const char* refused :
         {"CREATE TABLE Mine (x INTEGER)", "ALTER TABLE Employees ADD COLUMN Extra INTEGER",
          "DROP TRIGGER tr_Voucher_TotalsAdd ON Voucher",
          "CREATE FUNCTION mine() RETURNS integer LANGUAGE sql AS 'SELECT 1'",
          "CREATE DATABASE mine_db", "CREATE ROLE mine_role"}) {
        SCOPED_TRACE(refused);
        EXPECT_THROW(db->execute(QLatin1String(refused)), db::DbError);
    }
    // Nobody else connects: a role of no standing is refused at the door.
    const QString stranger = newRoleName();
    {
        db::Connection server;
        db::ConnectionSettings s =
            db::ConnectionSettings::fromPostgresText(qEnvironmentVariable("HOSPITAL_TEST_PG"));
        ASSERT_TRUE(server.open(s));
        server.execute(QStringLiteral("CREATE ROLE %1 LOGIN").arg(stranger));
        db::Connection other;
        s.database = c.DBName;
        s.user = stranger;
        EXPECT_FALSE(other.open(s));
    }

    // A backup as the workstations' role; the restore asks for the owner and runs as it.
    EXPECT_EQ(db::restoreOwnerToAsk(*db), owner);
    const QString file = work(QStringLiteral("roles.BAK"));
    QString error;
    ASSERT_TRUE(db::backupDatabase(*db, file, &error)) << error.toStdString();
    db->execute(QStringLiteral("INSERT INTO gen_RegionInfo (RegionTitle) VALUES ('After')"));
    const db::RestoreOutcome outcome = db::restoreDatabase(*db, file);
    EXPECT_FALSE(outcome.done());
    error = outcome.words;
    ASSERT_TRUE(
        testsupport::restored(db::restoreDatabase(*db, file, {.owner = {owner, c.OwnerPassword}})));
    EXPECT_EQ(db->scalar(QStringLiteral(
                             "SELECT COUNT(*) FROM gen_RegionInfo WHERE RegionTitle = 'After'"))
                  .toInt(),
              0);
    db->execute(QStringLiteral("INSERT INTO gen_RegionInfo (RegionTitle) VALUES ('Restored')"));
    EXPECT_THROW(db->execute(QStringLiteral("CREATE TABLE Mine (x INTEGER)")), db::DbError);
}

// The refusal of an owner's function, as the window shows it; empty when the call went through.
template <typename Call> QString refusalOf(Call call) {
    try {
        call();
    } catch (const db::SaveRefused& e) {
        return e.title() + QStringLiteral(": ") + e.message();
    }
    return {};
}

// PostgreSQL: the database keeps the passwords and the rights from the workstations' role. With
// statements of its own it reads no hash and writes no rights, login name or password; through
// the owner's functions it changes them only as the employee its session logged on may, whoever
// the call says acts. A restore by a superuser's login leaves every object the owner's, the
// workstations' role reading and writing rows again and the users' passwords kept.
TEST_F(ServerConfigTest, TheDatabaseKeepsPasswordsAndRightsFromTheWorkstationsRole) {
    if (!testsupport::usingPostgres())
        GTEST_SKIP() << "roles are PostgreSQL's";
    ServerChoice c = freshChoice();
    c.OwnerPassword = QStringLiteral("owner's pass");
    c.RolePassword = QStringLiteral("role's pass");
    c.AdminPassword = QStringLiteral("admin-pw");
    const PreparationResult r = PrepareServer(c);
    ASSERT_TRUE(r.ok) << r.failedStep.toStdString() << ": " << r.reason.toStdString();
    const QString owner = ownerRoleName(c.Role);

    // The server's administrator sets up a clerk who may add and edit accounts in Users
    // Management and do nothing else.
    db::ConnectionSettings server =
        db::ConnectionSettings::fromPostgresText(qEnvironmentVariable("HOSPITAL_TEST_PG"));
    server.database = c.DBName;
    db::Connection su;
    ASSERT_TRUE(su.open(server)) << su.lastError().toStdString();
    const QString clerkLetters = addUsersClerk(su);
    ASSERT_FALSE(clerkLetters.isEmpty());
    const QString adminHash =
        su.scalar(QStringLiteral("SELECT Password FROM sec_Passwords WHERE EmployeeCode = 1"))
            .toString();

    auto ws = openThroughEntry();
    ASSERT_TRUE(ws);
    ASSERT_EQ(ws->scalar(QStringLiteral("SELECT current_user")).toString(), c.Role);
    for (const char* refused : {
             "SELECT Password FROM sec_Passwords",
             "SELECT Token FROM sec_Sessions",
             "INSERT INTO sec_Passwords (EmployeeCode, Password) VALUES (3, 'x')",
             "UPDATE LoginInfo SET RightsString = 'x' WHERE EmployeeCode = 2",
             "INSERT INTO LoginInfo (EmployeeCode, RightsString) VALUES (3, 'x')",
             "DELETE FROM LoginInfo",
             "UPDATE sec_RightsGroups SET RightsString = 'x'",
             "DELETE FROM sec_RightsObjects",
             "UPDATE Employees SET LoginName = 'admin2' WHERE EmployeeCode = 2",
             "UPDATE Employees SET EmployeeCode = 7 WHERE EmployeeCode = 2",
             "UPDATE Employees SET Discontinue = 1 WHERE EmployeeCode = 1",
             "DELETE FROM Employees WHERE EmployeeCode = 2",
             "INSERT INTO Employees (EmployeeCode, EmployeeName, LoginName) VALUES (8, 'x', 'x')",
             "SELECT sec_WriteRightsObjects(CAST('[]' AS JSONB))",
         }) {
        SCOPED_TRACE(refused);
        EXPECT_THROW(ws->execute(QLatin1String(refused)), db::DbError);
    }
    // The hospital's rows, from a session logged on, and the rights it reads.
    ASSERT_EQ(login::checkLogin(*ws, QStringLiteral("admin"), c.AdminPassword).userCode, 1);
    EXPECT_EQ(ws->execute(QStringLiteral(
                  "UPDATE Employees SET EmployeeName = 'Clerk Two' WHERE EmployeeCode = 2")),
              1);
    EXPECT_EQ(login::readRightsLetters(*ws, 2), clerkLetters);
    EXPECT_EQ(ws->execute(QStringLiteral("INSERT INTO Employees (EmployeeCode, EmployeeName) "
                                         "VALUES (9, 'New Nurse')")),
              1);
    login::logOff(*ws);

    const QString stronger = QStringLiteral(
        "Users Management: This User Holds Rights You Do Not Hold, So You Can Not Change His "
        "Account.");
    // Nobody logged on in the session: nobody's account changes, whoever the call names.
    EXPECT_EQ(refusalOf([&] { login::storePassword(*ws, 1, 2, QStringLiteral("mine")); }),
              QStringLiteral("Users Management: You Have No Rights To Change A User's Account."));
    // Logged on as the clerk, a call naming the administrator acts for the clerk.
    ASSERT_EQ(login::checkLogin(*ws, QStringLiteral("clerk"), QStringLiteral("clerk-pw")).userCode,
              2);
    EXPECT_EQ(refusalOf([&] { login::storePassword(*ws, 1, 1, QStringLiteral("mine")); }),
              stronger);
    EXPECT_EQ(refusalOf([&] { login::storeLoginName(*ws, 1, 1, QStringLiteral("boss")); }),
              stronger);
    EXPECT_EQ(
        refusalOf(
            [&] { login::storeRights(*ws, 1, 2, QString(clerkLetters.size(), QLatin1Char('Q'))); }),
        QStringLiteral("Users Management: You Can Not Give Rights You Do Not Hold Yourself."));
    EXPECT_EQ(refusalOf([&] { login::storeDiscontinued(*ws, 1, 1, true); }),
              QStringLiteral("Edit Validation: Can Not Edit the Administrator Account."));
    EXPECT_EQ(refusalOf([&] { login::removeEmployee(*ws, 1, 1); }),
              QStringLiteral("Delete Validation: Can Not Delete the Administrator Account."));
    EXPECT_EQ(refusalOf([&] {
                  login::saveRightsGroup(*ws, 1, 0, QStringLiteral("All"), QStringLiteral("Q"));
              }),
              QStringLiteral("Group Management: You Have No Rights To Add A New Group."));
    // What he may: his own password, and the account of the new nurse, who holds nothing.
    EXPECT_TRUE(
        login::changeOwnPassword(*ws, 2, QStringLiteral("clerk-pw"), QStringLiteral("new-pw")));
    EXPECT_EQ(refusalOf([&] { login::storeLoginName(*ws, 2, 9, QStringLiteral("nurse")); }),
              QString());
    EXPECT_EQ(su.scalar(QStringLiteral("SELECT Password FROM sec_Passwords WHERE EmployeeCode = 1"))
                  .toString(),
              adminHash);
    EXPECT_EQ(su.scalar(QStringLiteral("SELECT LoginName FROM Employees WHERE EmployeeCode = 9"))
                  .toString(),
              QStringLiteral("nurse"));

    // A backup as the workstations' role (it holds no hashes), restored by a superuser's login.
    const QString file = work(QStringLiteral("rights.BAK"));
    QString error;
    ASSERT_TRUE(db::backupDatabase(*ws, file, &error)) << error.toStdString();
    su.execute(QStringLiteral("INSERT INTO gen_RegionInfo (RegionTitle) VALUES ('After')"));
    // A wrong password counted after the backup is counted still after the restore.
    EXPECT_EQ(login::checkLogin(*ws, QStringLiteral("clerk"), QStringLiteral("guess")).userCode, 0);
    const auto clerkFailures = [&] {
        return su
            .scalar(QStringLiteral("SELECT Failures FROM sec_LogOnFailures WHERE EmployeeCode = 2"),
                    {}, 0)
            .toInt();
    };
    EXPECT_EQ(clerkFailures(), 1);
    ws.reset();
    ASSERT_TRUE(testsupport::restored(db::restoreDatabase(su, file)));
    EXPECT_EQ(clerkFailures(), 1);
    EXPECT_EQ(su.scalar(QStringLiteral("SELECT COUNT(*) FROM pg_class WHERE relnamespace = "
                                       "CAST('public' AS regnamespace) AND relkind IN ('r', 'v', "
                                       "'S', 'i') AND pg_get_userbyid(relowner) <> ?"),
                        {owner})
                  .toInt(),
              0);
    EXPECT_EQ(su.scalar(QStringLiteral("SELECT COUNT(*) FROM pg_proc p WHERE pronamespace = "
                                       "CAST('public' AS regnamespace) AND "
                                       "pg_get_userbyid(proowner) <> ? AND NOT EXISTS (SELECT 1 "
                                       "FROM pg_depend d WHERE d.objid = p.oid AND d.deptype = "
                                       "'e')"),
                        {owner})
                  .toInt(),
              0);
    ws = openThroughEntry();
    ASSERT_TRUE(ws);
    EXPECT_EQ(ws->scalar(QStringLiteral(
                             "SELECT COUNT(*) FROM gen_RegionInfo WHERE RegionTitle = 'After'"))
                  .toInt(),
              0);
    EXPECT_EQ(login::checkLogin(*ws, QStringLiteral("admin"), QStringLiteral("admin-pw")).check,
              login::LoginCheck::Accepted);
    EXPECT_EQ(
        ws->execute(QStringLiteral("INSERT INTO gen_RegionInfo (RegionTitle) VALUES ('Again')")),
        1);
    EXPECT_THROW(ws->execute(QStringLiteral("UPDATE gen_AppConfig SET CompanyPrefix = 'NEW'")),
                 db::DbError);
    EXPECT_THROW(ws->execute(QStringLiteral("SELECT Password FROM sec_Passwords")), db::DbError);
    EXPECT_EQ(login::checkLogin(*ws, QStringLiteral("clerk"), QStringLiteral("new-pw")).check,
              login::LoginCheck::Accepted);
    EXPECT_EQ(login::readRightsLetters(*ws, 2), clerkLetters);
}

// The roles are refused before anything is made when the owner's name would be cut short by the
// server or a role is there already (unless the run is told to use it); so is a password that
// could never be typed.
TEST_F(ServerConfigTest, RoleNamesExistingRolesAndUntypeablePasswordsStopTheRunFirst) {
    if (!testsupport::usingPostgres())
        GTEST_SKIP() << "roles are PostgreSQL's";
    ServerChoice c = freshChoice();
    const QString longest = QString(57, QLatin1Char('r'));
    EXPECT_EQ(roleNameProblem(longest), QString());
    c.Role = longest + QLatin1Char('r');
    PreparationResult r = PrepareServer(c);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.failedStep, QStringLiteral("Making the roles"));
    EXPECT_TRUE(r.reason.contains(QStringLiteral("is too long"))) << r.reason.toStdString();
    ASSERT_TRUE(checkEntries(c));
    EXPECT_EQ(checkEntries(c)->entry, Entry::Role);
    EXPECT_FALSE(databaseExists(c.DBName, c));

    c = freshChoice();
    c.RolePassword = QStringLiteral("with") + QChar(0) + QStringLiteral("nul");
    ASSERT_TRUE(c.RolePassword.contains(QChar(0)));
    ASSERT_TRUE(checkEntries(c));
    EXPECT_EQ(checkEntries(c)->entry, Entry::RolePassword);
    EXPECT_TRUE(
        checkEntries(c)->message.startsWith(QStringLiteral("Role Password holds a control")));
    r = PrepareServer(c);
    EXPECT_FALSE(r.ok);
    EXPECT_TRUE(r.reason.startsWith(QStringLiteral("The workstations' role's password holds")))
        << r.reason.toStdString();
    EXPECT_FALSE(databaseExists(c.DBName, c));

    // A role already there: refused, nothing made and its password untouched, unless told.
    c = freshChoice();
    db::Connection server;
    db::ConnectionSettings s =
        db::ConnectionSettings::fromPostgresText(qEnvironmentVariable("HOSPITAL_TEST_PG"));
    ASSERT_TRUE(server.open(s));
    server.execute(QStringLiteral("CREATE ROLE %1 LOGIN PASSWORD 'theirs'").arg(c.Role));
    const auto verifier = [&] {
        return server
            .scalar(QStringLiteral("SELECT rolpassword FROM pg_authid WHERE rolname = ?"), {c.Role})
            .toString();
    };
    const QString theirs = verifier();
    c.RolePassword = QStringLiteral("mine");
    r = PrepareServer(c);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.failedStep, QStringLiteral("Making the roles"));
    EXPECT_TRUE(r.reason.contains(QStringLiteral("The role %1 already exists").arg(c.Role)))
        << r.reason.toStdString();
    EXPECT_EQ(verifier(), theirs);
    EXPECT_EQ(server
                  .scalar(QStringLiteral("SELECT COUNT(*) FROM pg_roles WHERE rolname = ?"),
                          {ownerRoleName(c.Role)})
                  .toInt(),
              0);
    EXPECT_FALSE(databaseExists(c.DBName, c));
    c.UseExistingRoles = true;
    r = PrepareServer(c);
    ASSERT_TRUE(r.ok) << r.failedStep.toStdString() << ": " << r.reason.toStdString();
    EXPECT_NE(verifier(), theirs);
}

// A superuser named as the workstations' role is reported; it then owns the database itself.
TEST_F(ServerConfigTest, ASuperuserAsTheWorkstationsRoleIsReported) {
    if (!testsupport::usingPostgres())
        GTEST_SKIP() << "roles are PostgreSQL's";
    ServerChoice c = freshChoice();
    c.Role = c.AdminRole; // the test server's superuser
    const PreparationResult r = PrepareServer(c);
    ASSERT_TRUE(r.ok) << r.failedStep.toStdString() << ": " << r.reason.toStdString();
    ASSERT_EQ(r.notices.size(), 1);
    EXPECT_EQ(r.notices[0].text, superuserRoleText(c.Role));
    EXPECT_EQ(r.notices[0].title, QStringLiteral("Database Role"));
    EXPECT_TRUE(openThroughEntry());

    // Asked instead, No ends the run before the database.
    ServerChoice again = freshChoice();
    again.Role = again.AdminRole;
    QString asked;
    const PreparationResult no = PrepareServer(again, [&](const QString& text) {
        asked = text;
        return false;
    });
    EXPECT_TRUE(no.cancelled);
    EXPECT_FALSE(no.ok);
    EXPECT_EQ(asked, superuserRoleText(again.Role));
    EXPECT_FALSE(databaseExists(again.DBName, again));
}

TEST_F(ServerConfigTest, RerunsMeetWhatIsThereUnlessTheSwitchesLeaveItOut) {
    ServerChoice c = freshChoice();
    ASSERT_TRUE(PrepareServer(c).ok);
    // The roles of the first run are there now.
    c.UseExistingRoles = true;

    // The database is never overwritten.
    PreparationResult r = PrepareServer(c);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.failedStep, QStringLiteral("Creating the database"));
    EXPECT_TRUE(r.reason.contains(QStringLiteral("already exists"))) << r.reason.toStdString();

    // With the database left out, the device of that name is met.
    c.DontRunDatabase = true;
    r = PrepareServer(c);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.failedStep, QStringLiteral("Creating the backup device"));
    EXPECT_EQ(r.reason, QStringLiteral("A backup device named %1bk already exists.").arg(c.DBName));

    // Both left out, the entry kept: the directory gains a row per run, earlier rows stay.
    c.DontRunBackup = true;
    c.JustEntry = true;
    c.ServerAlias = QStringLiteral("Second");
    ASSERT_TRUE(PrepareServer(c).ok);
    c.ServerAlias = QStringLiteral("Third");
    ASSERT_TRUE(PrepareServer(c).ok);
    auto entries = login::readConnectionEntries();
    ASSERT_EQ(entries.size(), 3);
    EXPECT_EQ(entries[0].Alias, QStringLiteral("Medivane"));
    EXPECT_EQ(entries[2].Alias, QStringLiteral("Third"));
    EXPECT_EQ(entries[2].ApplicationID, 3);

    // Without "Just Connection Entry" the directory is rebuilt with the one new entry.
    c.JustEntry = false;
    c.ServerAlias = QStringLiteral("Rebuilt");
    ASSERT_TRUE(PrepareServer(c).ok);
    entries = login::readConnectionEntries();
    ASSERT_EQ(entries.size(), 1);
    EXPECT_EQ(entries[0].Alias, QStringLiteral("Rebuilt"));
    EXPECT_EQ(entries[0].ApplicationID, 1);

    // Every switch set: nothing but the first connection, and the run still succeeds.
    c.DontRunEntry = true;
    ASSERT_TRUE(PrepareServer(c).ok);
    EXPECT_EQ(login::readConnectionEntries().size(), 1);
    auto db = openThroughEntry();
    ASSERT_TRUE(db);
    EXPECT_EQ(deviceRows(*db), 1);
}

// A database an earlier version of the program made is brought forward by a run that leaves the
// database step out. On PostgreSQL a workstation may not do it (its role cannot change the
// schema) and is told so; the wizard's run does it as the owner, so that what the steps make is
// the owner's and the workstations' role writes its rows.
TEST_F(ServerConfigTest, ADatabaseOfAnEarlierVersionIsBroughtForwardByTheWizard) {
    ServerChoice c = freshChoice();
    c.DeliveredDir = QStringLiteral(MEDIVANE_SOURCE_DIR "/tests/database/before-versions");
    c.AdminPassword.clear(); // as the program of that time prepared it
    ASSERT_TRUE(PrepareServer(c).ok);
    const int version = db::SchemaLoader::deliveredVersion(testsupport::databaseDir());
    auto workstation = openThroughEntry();
    ASSERT_TRUE(workstation);
    ASSERT_EQ(db::storedSchemaVersion(*workstation), 0);
    workstation->execute(QStringLiteral("INSERT INTO data_SalesInfo (SalesID, SalesVNo, SessionID, "
                                        "Type) VALUES (1, 1, 1, 'SALES')"));
    workstation->execute(QStringLiteral("INSERT INTO data_SalesDetail (SalesID, ProductID, "
                                        "Quantity, UnitRate) VALUES (1, 5, 1, 4)"));
    if (testsupport::usingPostgres()) {
        db::Connection other;
        QString problem;
        QString notice;
        EXPECT_FALSE(login::openProgramDatabase(other, workstation->settings(), &problem, &notice));
        EXPECT_TRUE(problem.contains(QStringLiteral("holds schema version 0, and this program "
                                                    "needs schema version %1: only its owner %2 "
                                                    "can bring it forward, which %3 may not do.")
                                         .arg(version)
                                         .arg(ownerRoleName(c.Role), c.Role)))
            << problem.toStdString();
        EXPECT_EQ(db::storedSchemaVersion(*workstation), 0);
    }

    c.DeliveredDir = testsupport::databaseDir();
    c.DontRunDatabase = true;
    c.DontRunBackup = true;
    c.JustEntry = true;
    // The first password, which the wizard of today gives the administrator who has none.
    c.AdminPassword = QStringLiteral("admin-pw");
    const PreparationResult r = PrepareServer(c);
    ASSERT_TRUE(r.ok) << r.failedStep.toStdString() << ": " << r.reason.toStdString();
    const QString backup =
        db::versionBackupPath(backupDeviceFile(work(QStringLiteral("backups/new")), c.DBName), 0);
    ASSERT_EQ(r.notices.size(), 1);
    EXPECT_EQ(r.notices[0].text,
              QStringLiteral("The database %1 was brought forward from schema version 0 to "
                             "version %2. The backup taken before is %3.")
                  .arg(c.DBName)
                  .arg(version)
                  .arg(backup));
    EXPECT_TRUE(QFile::exists(backup));
    EXPECT_EQ(db::storedSchemaVersion(*workstation), version);
    if (testsupport::usingPostgres()) {
        // Every table, view and function but the text type's (its extension's).
        const QString owner = ownerRoleName(c.Role);
        EXPECT_EQ(workstation
                      ->scalar(QStringLiteral("SELECT COUNT(*) FROM pg_class WHERE relnamespace = "
                                              "'public'::regnamespace AND relkind IN ('r', 'v') "
                                              "AND pg_get_userbyid(relowner) <> ?"),
                               {owner})
                      .toInt(),
                  0);
        EXPECT_EQ(workstation
                      ->scalar(QStringLiteral("SELECT COUNT(*) FROM pg_proc p WHERE pronamespace = "
                                              "'public'::regnamespace AND "
                                              "pg_get_userbyid(proowner) <> ? AND NOT EXISTS ("
                                              "SELECT 1 FROM pg_depend d WHERE d.objid = p.oid "
                                              "AND d.deptype = 'e')"),
                               {owner})
                      .toInt(),
                  0);
    }
    // The workstation writes a line (logged on, as the login window logs on and prepares a
    // database's first use); the rate figures made by the step count it with the first.
    ASSERT_EQ(login::checkLogin(*workstation, QStringLiteral("admin"), c.AdminPassword).userCode,
              1);
    login::prepareFirstUse(*workstation, 1, &menu::mainMenuItems());
    workstation->execute(QStringLiteral("INSERT INTO data_SalesDetail (SalesID, ProductID, "
                                        "Quantity, UnitRate) VALUES (1, 5, 1, 6)"));
    EXPECT_EQ(workstation
                  ->scalar(QStringLiteral("SELECT SUM(RateSum) FROM vw_ProductRateTotals WHERE "
                                          "SessionID = 1 AND ProductID = 5"))
                  .toLongLong(),
              100000);
}

// PostgreSQL: the database the wizard makes compares names as the program does whatever locale
// the server was made under (on a Turkish server "I" is the capital of a dotless "ı", so "ADMIN"
// would not be "admin"): the administrator logs on as "ADMIN". One made by hand under such a
// locale is named in words, with what to do, by the wizard's run over it and by the program's
// opening, and neither uses it.
TEST_F(ServerConfigTest, ADatabaseComparesNamesAsTheProgramDoesWhateverTheServersLocale) {
    if (!testsupport::usingPostgres())
        GTEST_SKIP() << "a server's locale is PostgreSQL's";
    ServerChoice c = freshChoice();
    c.AdminPassword = QStringLiteral("first-pass");
    ASSERT_TRUE(PrepareServer(c).ok);
    auto made = openThroughEntry();
    ASSERT_TRUE(made);
    EXPECT_EQ(made->scalar(QStringLiteral("SELECT datctype FROM pg_database WHERE datname = "
                                          "current_database()"))
                  .toString(),
              QStringLiteral("C.UTF-8"));
    EXPECT_EQ(login::checkLogin(*made, QStringLiteral("ADMIN"), c.AdminPassword).check,
              login::LoginCheck::Accepted);

    const QString turkish = newDatabaseName();
    db::ConnectionSettings server =
        db::ConnectionSettings::fromPostgresText(qEnvironmentVariable("HOSPITAL_TEST_PG"));
    server.database = QStringLiteral("postgres");
    {
        db::Connection su;
        ASSERT_TRUE(su.open(server)) << su.lastError().toStdString();
        su.execute(QStringLiteral("CREATE DATABASE %1 OWNER %2 TEMPLATE template0 LC_COLLATE "
                                  "'tr_TR.UTF-8' LC_CTYPE 'tr_TR.UTF-8'")
                       .arg(quotedIdentifier(turkish), quotedIdentifier(ownerRoleName(c.Role))));
        server.database = turkish;
        db::Connection byHand;
        ASSERT_TRUE(byHand.open(server)) << byHand.lastError().toStdString();
        db::SchemaLoader::load(byHand, testsupport::databaseDir());
    }
    ServerChoice over = c;
    over.DBName = turkish;
    over.AdminPassword.clear();
    over.DontRunDatabase = true;
    over.JustEntry = true;
    const PreparationResult r = PrepareServer(over);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.failedStep, QStringLiteral("Bringing the database forward"));
    EXPECT_TRUE(r.reason.startsWith(QStringLiteral("The database %1 compares names under the "
                                                   "locale tr_TR.UTF-8, in which a Latin letter "
                                                   "and its capital are not always one letter")
                                        .arg(turkish)))
        << r.reason.toStdString();
    EXPECT_TRUE(r.reason.contains(QStringLiteral("TEMPLATE template0 LC_COLLATE 'C.UTF-8'")))
        << r.reason.toStdString();
    db::ConnectionSettings workstation = made->settings();
    workstation.database = turkish;
    db::Connection opened;
    QString problem;
    QString notice;
    EXPECT_FALSE(login::openProgramDatabase(opened, workstation, &problem, &notice));
    EXPECT_EQ(problem, r.reason);
}

// PostgreSQL: an archive a workstation took (the workstations' role, which reads no password
// hashes) of a database of the schema version before the delivered one restores over the
// database the wizard brought forward since: its rows come back brought forward, and the
// workstations' role writes rows again afterwards.
TEST_F(ServerConfigTest, AnEarlierVersionsArchiveTakenByTheWorkstationsRoleRestores) {
    if (!testsupport::usingPostgres())
        GTEST_SKIP() << "roles are PostgreSQL's";
    const int version = db::SchemaLoader::deliveredVersion(testsupport::databaseDir());
    const QTemporaryDir files;
    ServerChoice c = freshChoice();
    c.DeliveredDir = testsupport::databaseFilesOfVersion(version - 1, files);
    c.OwnerPassword = QStringLiteral("owner's pass");
    ASSERT_TRUE(PrepareServer(c).ok);
    c.AdminPassword.clear(); // the runs below leave him as he is
    auto workstation = openThroughEntry();
    ASSERT_TRUE(workstation);
    ASSERT_EQ(db::storedSchemaVersion(*workstation), version - 1);
    // The earlier version gates writes as well: logged on first, as the login window logs on.
    ASSERT_EQ(login::checkLogin(*workstation, QStringLiteral("admin"), QStringLiteral("admin-pw"))
                  .userCode,
              1);
    login::prepareFirstUse(*workstation, 1, &menu::mainMenuItems());
    workstation->execute(
        QStringLiteral("INSERT INTO gen_RegionInfo (RegionTitle) VALUES ('Earlier')"));
    const QString archive = work(QStringLiteral("earlier.BAK"));
    QString error;
    ASSERT_TRUE(db::backupDatabase(*workstation, archive, &error)) << error.toStdString();
    for (const db::DumpEntry& e : db::readDumpArchive(archive).entries)
        EXPECT_FALSE(e.desc == QLatin1String("TABLE DATA") &&
                     e.tag == QLatin1String("sec_passwords"));

    c.DeliveredDir = testsupport::databaseDir();
    c.DontRunDatabase = true;
    c.DontRunBackup = true;
    c.JustEntry = true;
    const PreparationResult r = PrepareServer(c);
    ASSERT_TRUE(r.ok) << r.failedStep.toStdString() << ": " << r.reason.toStdString();
    ASSERT_EQ(db::storedSchemaVersion(*workstation), version);
    // Logged on (the role writes nothing otherwise), as the login window logs on.
    ASSERT_EQ(login::checkLogin(*workstation, QStringLiteral("admin"), QStringLiteral("admin-pw"))
                  .userCode,
              1);
    login::prepareFirstUse(*workstation, 1, &menu::mainMenuItems());
    workstation->execute(
        QStringLiteral("INSERT INTO gen_RegionInfo (RegionTitle) VALUES ('After')"));

    ASSERT_TRUE(testsupport::restored(db::restoreDatabase(
        *workstation, archive, {.owner = {ownerRoleName(c.Role), c.OwnerPassword}})));
    EXPECT_EQ(db::storedSchemaVersion(*workstation), version);
    const auto regions = [&](const char* title) {
        return workstation
            ->scalar(QStringLiteral("SELECT COUNT(*) FROM gen_RegionInfo WHERE RegionTitle = ?"),
                     {QLatin1String(title)})
            .toInt();
    };
    EXPECT_EQ(regions("Earlier"), 1);
    EXPECT_EQ(regions("After"), 0);
    workstation->execute(
        QStringLiteral("INSERT INTO gen_RegionInfo (RegionTitle) VALUES ('Again')"));
    EXPECT_EQ(regions("Again"), 1);
}

// PostgreSQL: the account totals and their queue carry their own autovacuum settings on a new
// database, and a database made without them (by an earlier program) gets them from a run that
// leaves the database step out.
TEST_F(ServerConfigTest, TheTotalsTablesTakeTheirAutovacuumSettingsOnANewAndAnExistingDatabase) {
    if (!testsupport::usingPostgres())
        GTEST_SKIP() << "autovacuum is PostgreSQL's";
    ServerChoice c = freshChoice();
    ASSERT_TRUE(PrepareServer(c).ok);
    const auto settings = [&] {
        auto db = openThroughEntry();
        QStringList out;
        for (db::RecordSet rs = db->query(
                 QStringLiteral("SELECT relname, array_to_string(reloptions, ' ') AS Options FROM "
                                "pg_class WHERE relname IN "
                                "('dailyaccountbalances', 'monthlybalances', 'sessiontotals', "
                                "'ledgertotalsqueue') ORDER BY relname"));
             !rs.eof(); rs.moveNext())
            out << rs.text(QStringLiteral("relname")) + QLatin1Char(':') +
                       rs.text(QStringLiteral("Options"));
        return out;
    };
    const QStringList delivered = settings();
    ASSERT_EQ(delivered.size(), 4);
    for (const QString& table : delivered) {
        EXPECT_TRUE(table.contains(QStringLiteral("autovacuum_vacuum_scale_factor=0")))
            << table.toStdString();
        EXPECT_TRUE(table.contains(QStringLiteral("autovacuum_vacuum_cost_delay=0")))
            << table.toStdString();
    }
    EXPECT_TRUE(delivered.last().startsWith(QStringLiteral("sessiontotals:fillfactor=80 ")))
        << delivered.last().toStdString();

    {
        // As the server's administrator: the workstations' role may not alter tables.
        auto db = std::make_unique<db::Connection>();
        db::ConnectionSettings s =
            db::ConnectionSettings::fromPostgresText(qEnvironmentVariable("HOSPITAL_TEST_PG"));
        s.database = c.DBName;
        ASSERT_TRUE(db->open(s)) << db->lastError().toStdString();
        for (const char* table :
             {"DailyAccountBalances", "MonthlyBalances", "SessionTotals", "LedgerTotalsQueue"})
            db->execute(QStringLiteral(
                            "ALTER TABLE %1 RESET (fillfactor, autovacuum_vacuum_scale_factor, "
                            "autovacuum_vacuum_threshold, autovacuum_vacuum_insert_scale_factor, "
                            "autovacuum_vacuum_insert_threshold, autovacuum_analyze_scale_factor, "
                            "autovacuum_vacuum_cost_delay)")
                            .arg(QLatin1String(table)));
    }
    ASSERT_NE(settings(), delivered);
    c.DontRunDatabase = true;
    c.DontRunBackup = true;
    c.JustEntry = true;
    c.AdminPassword.clear();
    const PreparationResult r = PrepareServer(c);
    ASSERT_TRUE(r.ok) << r.failedStep.toStdString() << ": " << r.reason.toStdString();
    EXPECT_TRUE(r.notices.isEmpty());
    EXPECT_EQ(settings(), delivered);
}

// A further workstation's run logs in as the workstations' role itself and does only what that
// role may: it writes the connection entry, leaves the owner's storage settings as they are and
// reports nothing; a right the role lacks is told as what it is, never as a lock wait.
TEST_F(ServerConfigTest, AFurtherWorkstationsRunAsTheWorkstationsRoleWritesItsEntryAlone) {
    if (!testsupport::usingPostgres())
        GTEST_SKIP() << "roles are PostgreSQL's";
    ServerChoice c = freshChoice();
    ASSERT_TRUE(PrepareServer(c).ok);
    ServerChoice further = c;
    further.AdminRole = c.Role;
    further.DontRunDatabase = true;
    further.DontRunBackup = true;
    further.JustEntry = true;
    further.AdminPassword.clear();
    const PreparationResult r = PrepareServer(further);
    ASSERT_TRUE(r.ok) << r.failedStep.toStdString() << ": " << r.reason.toStdString();
    EXPECT_TRUE(r.notices.isEmpty()) << r.notices.first().text.toStdString();
    const auto entries = login::readConnectionEntries(QStringLiteral("Hospital"));
    ASSERT_EQ(entries.size(), 2);
    EXPECT_EQ(entries.last().UserName, c.Role);

    auto workstation = openThroughEntry();
    ASSERT_TRUE(workstation);
    try {
        workstation->execute(
            QStringLiteral("ALTER TABLE DailyAccountBalances SET (autovacuum_enabled = off)"));
        ADD_FAILURE() << "the workstations' role altered a table";
    } catch (const db::DbError& e) {
        EXPECT_EQ(e.stop(), db::DbError::Stop::None);
        EXPECT_TRUE(e.message().contains(QStringLiteral("must be owner of table")))
            << e.message().toStdString();
    }
}

// A database there already gets the administrator's first password from the wizard only while
// he has none (one an earlier program prepared without it): a run over it that gives one sets
// it, and with a password there the run stops in words and leaves it as it is. On PostgreSQL a
// run that creates the database does not go on without one.
TEST_F(ServerConfigTest, ARunOverADatabaseThereSetsTheFirstPasswordOnlyWhileThereIsNone) {
    ServerChoice c = freshChoice();
    ServerChoice without = c;
    without.AdminPassword.clear();
    EXPECT_EQ(adminPasswordMissing(without).isEmpty(), !testsupport::usingPostgres());
    without.DontRunDatabase = true;
    EXPECT_TRUE(adminPasswordMissing(without).isEmpty());
    c.AdminPassword = QStringLiteral("first-pw");
    ASSERT_TRUE(PrepareServer(c).ok);
    std::unique_ptr<db::Connection> owner;
    if (testsupport::usingPostgres()) {
        db::ConnectionSettings s =
            db::ConnectionSettings::fromPostgresText(qEnvironmentVariable("HOSPITAL_TEST_PG"));
        s.database = c.DBName;
        owner = std::make_unique<db::Connection>();
        ASSERT_TRUE(owner->open(s)) << owner->lastError().toStdString();
    } else {
        owner = openThroughEntry();
        ASSERT_TRUE(owner);
    }
    owner->execute(QStringLiteral("DELETE FROM sec_Passwords WHERE EmployeeCode = 1"));

    c.DontRunDatabase = true;
    c.DontRunBackup = true;
    c.DontRunEntry = true;
    c.AdminPassword = QStringLiteral("second-pw");
    PreparationResult r = PrepareServer(c);
    ASSERT_TRUE(r.ok) << r.failedStep.toStdString() << ": " << r.reason.toStdString();
    auto ws = openThroughEntry();
    ASSERT_TRUE(ws);
    EXPECT_EQ(login::checkLogin(*ws, QStringLiteral("admin"), QStringLiteral("second-pw")).check,
              login::LoginCheck::Accepted);

    c.AdminPassword = QStringLiteral("third-pw");
    r = PrepareServer(c);
    EXPECT_TRUE(r.ok);
    ASSERT_EQ(r.notices.size(), 1);
    EXPECT_EQ(r.notices[0].text,
              QStringLiteral("The administrator of the database %1 has a password already: the "
                             "first password given was not set (he changes his password in "
                             "Change Password).")
                  .arg(c.DBName));
    EXPECT_EQ(login::checkLogin(*ws, QStringLiteral("admin"), QStringLiteral("second-pw")).check,
              login::LoginCheck::Accepted);
}

TEST_F(ServerConfigTest, BackupSwitchLeavesOutTheDeviceAndTheSetting) {
    ServerChoice c = freshChoice();
    c.DontRunBackup = true;
    ASSERT_TRUE(PrepareServer(c).ok);
    auto db = openThroughEntry();
    ASSERT_TRUE(db);
    EXPECT_EQ(deviceRows(*db), 0);
    EXPECT_EQ(backUpAlias(*db), QStringLiteral(".")); // the delivered value
    // A workstation of a shared server backs up to a folder of its own, which its entry names:
    // the entry's step makes it, the user's alone. An embedded database's entry names none.
    const QVector<login::ConnectionEntry> entries = login::readConnectionEntries();
    ASSERT_EQ(entries.size(), 1);
    const QString folder = work(QStringLiteral("backups/new"));
    if (testsupport::usingPostgres()) {
        EXPECT_EQ(entries.first().BackupFolder, folder + QLatin1Char('/'));
        EXPECT_EQ(QFileInfo(folder).permissions() &
                      (QFile::ReadGroup | QFile::WriteGroup | QFile::ExeGroup | QFile::ReadOther |
                       QFile::WriteOther | QFile::ExeOther),
                  QFile::Permissions());
        EXPECT_TRUE(QFileInfo(folder).isDir());
    } else {
        EXPECT_EQ(entries.first().BackupFolder, QString());
        EXPECT_FALSE(QFileInfo::exists(folder));
    }
}

TEST_F(ServerConfigTest, DatabaseThatIsNotThereIsReportedAndPassedOver) {
    ServerChoice c = freshChoice();
    c.DontRunDatabase = true;
    const PreparationResult r = PrepareServer(c);
    ASSERT_TRUE(r.ok) << r.reason.toStdString();
    ASSERT_EQ(r.notices.size(), 1);
    EXPECT_EQ(r.notices[0].text, QStringLiteral("No Database Found of Name ") + c.DBName);
    EXPECT_EQ(r.notices[0].title, QStringLiteral("Dabase Search"));
    // The device's folder and the entry were made; no database was.
    EXPECT_TRUE(QFileInfo(work(QStringLiteral("backups/new"))).isDir());
    EXPECT_EQ(login::readConnectionEntries().size(), 1);
    EXPECT_FALSE(databaseExists(c.DBName, c));
}

TEST_F(ServerConfigTest, StepFailingMidwayStopsTheRunAndKeepsTheEarlierSteps) {
    // A folder where the directory's file should be: the entry cannot be written.
    ASSERT_TRUE(QDir().mkpath(login::connectionDirectoryFile()));
    ServerChoice c = freshChoice();
    const PreparationResult r = PrepareServer(c);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.failedStep, QStringLiteral("Writing the connection entry"));
    EXPECT_TRUE(r.reason.contains(login::connectionDirectoryFile())) << r.reason.toStdString();
    EXPECT_TRUE(failureText(r).contains(QStringLiteral("Writing the connection entry")));

    // The database and its device stay; the settings step after it did not run.
    ASSERT_TRUE(databaseExists(c.DBName, c));
    login::ConnectionEntry e = connectionEntryFor(c);
    db::Connection db;
    ASSERT_TRUE(db.open(e.connectionSettings())) << db.lastError().toStdString();
    EXPECT_EQ(deviceRows(db), 1);
    EXPECT_EQ(backUpAlias(db), QStringLiteral("."));
}

TEST_F(ServerConfigTest, DatabaseThatCannotBeBuiltIsTakenAwayAgain) {
    // Delivered files with a statement the engines refuse.
    const QString broken = work(QStringLiteral("broken"));
    ASSERT_TRUE(QDir().mkpath(broken + "/schema"));
    ASSERT_TRUE(QDir().mkpath(broken + "/seed"));
    QFile f(broken + "/schema/01_bad.sql");
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("CREATE TABLE Fine (FineID IDENTITY_KEY);\nCREATE TABLE Broken (;\n");
    f.close();

    ServerChoice c = freshChoice();
    c.DeliveredDir = broken;
    const PreparationResult r = PrepareServer(c);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.failedStep, QStringLiteral("Creating the database"));
    EXPECT_TRUE(r.reason.contains(QStringLiteral("01_bad.sql"))) << r.reason.toStdString();
    EXPECT_FALSE(databaseExists(c.DBName, c));
    EXPECT_TRUE(login::readConnectionEntries().isEmpty());
    // So the next run can create it (with the roles the first run made).
    c.DeliveredDir = testsupport::databaseDir();
    c.UseExistingRoles = true;
    EXPECT_TRUE(PrepareServer(c).ok);
}

TEST_F(ServerConfigTest, RefusedServerConnectionStopsAtTheFirstStep) {
    ServerChoice c = freshChoice();
    if (testsupport::usingPostgres()) {
        c.Port = 1; // nothing listens there
    } else {
        // A file where the database folder should be.
        QFile file(work(QStringLiteral("plain-file")));
        ASSERT_TRUE(file.open(QIODevice::WriteOnly));
        file.close();
        c.DBPath = work(QStringLiteral("plain-file")) + "/";
    }
    const PreparationResult r = PrepareServer(c);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.failedStep, QStringLiteral("Connecting to the server"));
    EXPECT_FALSE(r.reason.isEmpty());
    EXPECT_TRUE(login::readConnectionEntries().isEmpty());
}

TEST(ServerConfigChecks, EntriesAreCheckedInTheirOrder) {
    struct Case {
        const char* what;
        std::function<void(ServerChoice&)> change;
        Entry entry;
        const char* message;
        const char* title;
    };
    const std::vector<Case> cases{
        {"database folder blank",
         [](ServerChoice& c) {
             c.DBPath = "  ";
             c.ServerName.clear();
         },
         Entry::DBPath, "Data Base Path information is missing", "Data Base Path"},
        {"backup folder blank",
         [](ServerChoice& c) {
             c.BkPath.clear();
             c.DBName.clear();
         },
         Entry::BkPath, "Backup Path information is missing", "Backup Path"},
        {"server and alias blank",
         [](ServerChoice& c) {
             c.ServerName = " ";
             c.ServerAlias.clear();
         },
         Entry::Server, "Server Name information is missing", "Server Name Information"},
        {"alias blank", [](ServerChoice& c) { c.ServerAlias = "\t"; }, Entry::Alias,
         "Server Alias information is missing", "Server Alias Information"},
        {"name blank", [](ServerChoice& c) { c.DBName = " "; }, Entry::DBName,
         "Data Base Name information is missing", "Database Name Information"},
        {"name with a quote", [](ServerChoice& c) { c.DBName = "Hos\"pital"; }, Entry::DBName,
         "Data Base Name may hold only letters, digits, \"_\" and \"-\" (at most 63 of them)",
         "Database Name Information"},
        {"name with a blank inside", [](ServerChoice& c) { c.DBName = "Hos pital"; }, Entry::DBName,
         "Data Base Name may hold only letters, digits, \"_\" and \"-\" (at most 63 of them)",
         "Database Name Information"},
    };
    for (const Case& k : cases) {
        ServerChoice c = defaultChoice();
        k.change(c);
        const auto problem = checkEntries(c);
        ASSERT_TRUE(problem) << k.what;
        EXPECT_EQ(problem->entry, k.entry) << k.what;
        EXPECT_EQ(problem->message, QString::fromUtf8(k.message)) << k.what;
        EXPECT_EQ(problem->title, QString::fromUtf8(k.title)) << k.what;
    }
    // Trimmed names pass; the empty password is no problem.
    ServerChoice ok = defaultChoice();
    ok.DBName = QStringLiteral("  Hospital-2_b ");
    ok.Password.clear();
    EXPECT_FALSE(checkEntries(ok));
}

TEST(ServerConfigChecks, FoldersMustExistOrBeCreatable) {
    QTemporaryDir dir;
    QFile file(dir.filePath(QStringLiteral("file")));
    ASSERT_TRUE(file.open(QIODevice::WriteOnly));
    file.close();
    EXPECT_TRUE(folderProblem(dir.path()).isEmpty());
    EXPECT_TRUE(folderProblem(dir.filePath(QStringLiteral("a/b/c"))).isEmpty());
    EXPECT_FALSE(folderProblem(dir.filePath(QStringLiteral("file"))).isEmpty());
    EXPECT_FALSE(folderProblem(dir.filePath(QStringLiteral("file/below"))).isEmpty());

    ServerChoice c = defaultChoice();
    c.BkPath = dir.filePath(QStringLiteral("file")) + "/";
    auto problem = checkEntries(c);
    ASSERT_TRUE(problem);
    EXPECT_EQ(problem->entry, Entry::BkPath);
    // A backup folder that is left out is not looked at.
    c.DontRunBackup = true;
    EXPECT_FALSE(checkEntries(c));
}

TEST(ServerConfigNames, DeviceAndIdentifierNames) {
    EXPECT_EQ(backupDeviceName(QStringLiteral("Hospital")), QStringLiteral("Hospitalbk"));
    EXPECT_EQ(backupDeviceFile(QStringLiteral("/srv/Medivane/Backup/"), QStringLiteral("Hospital")),
              QStringLiteral("/srv/Medivane/Backup/Hospitalbk.BAK"));
    EXPECT_EQ(backupDeviceFile(QStringLiteral("/"), QStringLiteral("H")),
              QStringLiteral("/Hbk.BAK"));
    EXPECT_EQ(quotedIdentifier(QStringLiteral("Zv-Db")), QStringLiteral("\"Zv-Db\""));
    EXPECT_EQ(withTrailingSlash(QStringLiteral("/a/b//")), QStringLiteral("/a/b/"));
    EXPECT_EQ(withTrailingSlash(QStringLiteral("/")), QStringLiteral("/"));
}
