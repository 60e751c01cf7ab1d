// What a workstation that holds the workstations' role's password sees and can write lets nobody
// become another user: the log-on, a change of password and a save in Users Management send no
// proof, verifier or token as statement text; a proof sent once, a verifier and a token set in
// another server session act for nobody; the log-on ends at log-off and at the close and is taken
// up again after a lost connection. A stored schema version that is no whole number, or newer than
// the program, stops the wizard in words. An owner who is no superuser brings a database forward
// himself, and the workstations' role has its rights again afterwards, exactly.
#include "Eventually.h"
#include "ServerConfigFixture.h"
#include "WorkstationRoleFixture.h"

#include "platform/db/BackupIdentity.h"
#include "platform/db/RecordSet.h"
#include "platform/db/SchemaForward.h"
#include "platform/db/SchemaLoader.h"
#include "platform/db/Transaction.h"
#include "platform/login/Password.h"
#include "platform/login/Rights.h"
#include "platform/login/RightsObjects.h"
#include "platform/login/UserAccounts.h"
#include "platform/menu/MenuItems.h"

#include <QFile>
#include <QRegularExpression>
#include <QTemporaryFile>

#include <libpq-fe.h>

#include <cstdio>

using namespace server_config;
using testsupport::ServerConfigTest;

namespace {

using testsupport::keyShaped;
using testsupport::refusalOfCall;
using testsupport::Sent;
using testsupport::traced;
using testsupport::WorkstationRole;

TEST_F(WorkstationRole, NothingTheLogOnSendsOrTheServerKeepsLetsAnotherSessionActAsTheUser) {
    if (!testsupport::usingPostgres())
        GTEST_SKIP() << "the workstations' role is PostgreSQL's";
    prepareWithClerk();
    auto ws = openThroughEntry();
    ASSERT_TRUE(ws);
    const QString before = stored(2);

    // The clerk logs on, changes his password and gives the nurse a login and a password.
    const Sent sent = traced(*ws, [&] {
        ASSERT_EQ(
            login::checkLogin(*ws, QStringLiteral("clerk"), QStringLiteral("clerk-pw")).userCode,
            2);
        ASSERT_TRUE(
            login::changeOwnPassword(*ws, 2, QStringLiteral("clerk-pw"), QStringLiteral("new-pw")));
        db::Transaction tx(*ws, db::Transaction::Save);
        login::storeLoginName(*ws, 2, 9, QStringLiteral("nurse"));
        ASSERT_TRUE(login::storePassword(*ws, 2, 9, QStringLiteral("nurse-pw")));
        tx.commit();
    });
    const QStringList token = tokens(2);
    ASSERT_EQ(token.size(), 1);
    const QStringList secrets{token.first(),
                              before,
                              stored(2),
                              stored(9),
                              before.section(QLatin1Char('$'), -1),
                              stored(2).section(QLatin1Char('$'), -1)};
    ASSERT_FALSE(sent.texts.isEmpty());
    for (const QString& text : sent.texts) {
        EXPECT_FALSE(keyShaped().match(text).hasMatch()) << text.toStdString();
        for (const QString& secret : secrets)
            EXPECT_FALSE(text.contains(secret)) << text.toStdString();
    }
    QStringList proofs;
    for (const QString& value : sent.values)
        if (keyShaped().match(value).hasMatch() && value.size() == 44)
            proofs << value;
    ASSERT_EQ(proofs.size(), 2) << "the log-on's proof and the old password's";

    // Another workstation of the role sees the statements with their values left out, and can
    // read neither the verifiers, the sessions nor the challenges.
    const qint64 wsPid = pid(*ws);
    ASSERT_TRUE(login::storePassword(*ws, 2, 9, QStringLiteral("nurse-pw2")));
    auto other = openThroughEntry();
    ASSERT_TRUE(other);
    const QString shown =
        other->scalar(QStringLiteral("SELECT query FROM pg_stat_activity WHERE pid = ?"), {wsPid})
            .toString();
    EXPECT_TRUE(shown.contains(QStringLiteral("sec_StorePassword($1, $2, $3)")))
        << shown.toStdString();
    for (const char* table : {"sec_Passwords", "sec_Sessions", "sec_Challenges"})
        EXPECT_THROW(other->query(QStringLiteral("SELECT * FROM %1").arg(QLatin1String(table))),
                     db::DbError)
            << table;
    // The proofs answered their own challenges, used up: replayed against a new one, a verifier
    // handed in whole or as its key, they log nobody on (each counted as a wrong answer: the clerk
    // logs on between two of them, so that they never make his name wait).
    QStringList replayed = proofs;
    replayed << stored(2) << stored(2).section(QLatin1Char('$'), -1);
    for (qsizetype i = 0; i < replayed.size(); ++i) {
        const QString& value = replayed.at(i);
        SCOPED_TRACE(value.toStdString());
        ASSERT_FALSE(other->scalar(QStringLiteral("SELECT sec_LogOnChallenge('clerk')")).isNull());
        other->execute(QStringLiteral("SELECT sec_LogOnAttempt('clerk', ?, NULL)"), {value});
        EXPECT_EQ(other->scalar(QStringLiteral("SELECT sec_LogOnVerdict()")).toInt(), 0);
        if (i % 2 == 1) {
            ASSERT_EQ(
                login::checkLogin(*ws, QStringLiteral("clerk"), QStringLiteral("new-pw")).userCode,
                2);
        }
    }
    // The clerk's token, set in another server session, acts for nobody.
    other->execute(QStringLiteral("SELECT set_config('medivane.session', ?, false)"),
                   {token.first()});
    EXPECT_EQ(refusalOfCall([&] { login::storePassword(*other, 2, 1, QStringLiteral("mine")); }),
              QStringLiteral("Users Management: You Have No Rights To Change A User's Account."));
    EXPECT_EQ(login::checkLogin(*ws, QStringLiteral("clerk"), QStringLiteral("new-pw")).userCode,
              2);
    EXPECT_EQ(login::checkLogin(*ws, QStringLiteral("nurse"), QStringLiteral("nurse-pw2")).userCode,
              9);

    // The clerk's connection lost (the role may end another session): the new session takes his
    // log-on up, and nobody else's.
    ASSERT_EQ(login::checkLogin(*ws, QStringLiteral("clerk"), QStringLiteral("new-pw")).userCode,
              2);
    const qint64 lost = pid(*ws);
    other->execute(QStringLiteral("SELECT pg_terminate_backend(?)"), {lost});
    EXPECT_EVENTUALLY(
        other->scalar(QStringLiteral("SELECT COUNT(*) FROM pg_stat_activity WHERE pid = ?"), {lost})
            .toInt() == 0);
    EXPECT_THROW(ws->scalar(QStringLiteral("SELECT 1")), db::DbError) << "the session is gone";
    EXPECT_EQ(refusalOfCall([&] { login::storeLoginName(*ws, 2, 9, QStringLiteral("nurse2")); }),
              QString());
    EXPECT_NE(pid(*ws), lost);
    EXPECT_EQ(
        su_.scalar(QStringLiteral("SELECT ProcessID FROM sec_Sessions WHERE EmployeeCode = 2"))
            .toLongLong(),
        pid(*ws));

    // Log-off ends the log-on, and so does the close of the connection.
    login::logOff(*ws);
    EXPECT_TRUE(tokens(2).isEmpty());
    EXPECT_EQ(refusalOfCall([&] { login::storeLoginName(*ws, 2, 9, QStringLiteral("nurse3")); }),
              QStringLiteral("Users Management: You Have No Rights To Add A New User."));
    ASSERT_EQ(login::checkLogin(*ws, QStringLiteral("clerk"), QStringLiteral("new-pw")).userCode,
              2);
    EXPECT_EQ(tokens(2).size(), 1);
    ws->close();
    EXPECT_TRUE(tokens(2).isEmpty());
}

// PostgreSQL: what steers every workstation is the owner's: the role reads the schema's version,
// the backup devices and the settings (the database's identity among them, which decides what
// files are its backups) but writes none of them, nor the log-on's tables through their helpers,
// nor the save tokens, which it does not read either; a statement the role may not run is
// refused with the server's words, never as a wait for another workstation.
TEST_F(WorkstationRole, ReadsButNeverWritesTheSchemaVersionTheBackupDevicesOrTheLogOnsTables) {
    if (!testsupport::usingPostgres())
        GTEST_SKIP() << "the workstations' role is PostgreSQL's";
    prepareWithClerk();
    auto ws = openThroughEntry();
    ASSERT_TRUE(ws);
    const int version = db::SchemaLoader::deliveredVersion(testsupport::databaseDir());
    EXPECT_EQ(db::storedSchemaVersion(*ws), version);
    EXPECT_FALSE(ws->query(QStringLiteral("SELECT PhysicalPath FROM sys_BackupDevices")).isEmpty());
    for (const char* refused :
         {"UPDATE sys_SchemaVersion SET Version = 1", "DELETE FROM sys_SchemaVersion",
          "INSERT INTO sys_SchemaVersion (Version) VALUES (99)",
          "UPDATE sys_BackupDevices SET PhysicalPath = '/tmp/Hospitalbk.BAK'",
          "INSERT INTO sys_BackupDevices (DeviceName, PhysicalPath) VALUES ('x', '/tmp/x.BAK')",
          "UPDATE gen_AppConfig SET DatabaseIdentity = 'another'",
          "INSERT INTO gen_AppConfig (DatabaseIdentity) VALUES ('another')",
          "WITH d AS (DELETE FROM gen_AppConfig RETURNING *) INSERT INTO gen_AppConfig "
          "(BackUpAlias) SELECT BackUpAlias FROM d",
          "DELETE FROM gen_AppConfig", "UPDATE gen_AppConfig SET Cash = 110002",
          "UPDATE gen_AppConfig SET BackUpAlias = BackUpAlias", "SELECT * FROM sys_SaveTokens",
          "INSERT INTO sys_SaveTokens (SessionKey, Token, SavedAt) VALUES (1, 1, LOCALTIMESTAMP)",
          "SELECT * FROM sec_LogOnFailures", "DELETE FROM sec_LogOnFailures",
          "SELECT sec_Register(1, NULL)", "SELECT sec_Challenge(1, '')",
          "SELECT sec_ChallengeAnswered(1, '')", "SELECT sec_SweepSessions()"}) {
        SCOPED_TRACE(refused);
        try {
            ws->execute(QLatin1String(refused));
            ADD_FAILURE() << "not refused";
        } catch (const db::DbError& e) {
            EXPECT_FALSE(e.isStop()) << e.message().toStdString();
            EXPECT_EQ(e.nativeCode(), QStringLiteral("42501")) << e.message().toStdString();
        }
    }
    EXPECT_EQ(db::storedSchemaVersion(*ws), version);
    const QString identity = db::databaseIdentity(*ws);
    EXPECT_FALSE(identity.isEmpty());
    EXPECT_EQ(ws->scalar(QStringLiteral("SELECT COUNT(*) FROM gen_AppConfig")).toInt(), 1);
    EXPECT_EQ(db::databaseIdentity(*ws), identity);
}

// A stored version the program cannot use stops the wizard's run over the database, in words,
// and leaves it as it was: one that is no whole number of 0 or more (on SQLite also a text), one
// newer than the program, and one the steps already passed, whose step cannot run again.
TEST_F(ServerConfigTest, AStoredVersionThatIsNoneOfThisProgramsStopsTheWizardInWords) {
    ServerChoice c = freshChoice();
    ASSERT_TRUE(PrepareServer(c).ok);
    const int delivered = db::SchemaLoader::deliveredVersion(testsupport::databaseDir());
    const int kRelabelled = 7;
    std::unique_ptr<db::Connection> db;
    if (testsupport::usingPostgres()) {
        db = std::make_unique<db::Connection>();
        db::ConnectionSettings s =
            db::ConnectionSettings::fromPostgresText(qEnvironmentVariable("HOSPITAL_TEST_PG"));
        s.database = c.DBName;
        ASSERT_TRUE(db->open(s)) << db->lastError().toStdString();
    } else {
        db = openThroughEntry();
        ASSERT_TRUE(db);
    }
    struct Case {
        QVariant stored;
        QString says;
    };
    std::vector<Case> cases{
        {-1, QStringLiteral("The database's schema version \"-1\" is not a whole number of 0 or "
                            "more.")},
        {delivered + 1,
         QStringLiteral("holds schema version %1, newer than this program").arg(delivered + 1)},
        // Labelled with an earlier version than it holds: the step to version 8 adds a column
        // the tables have already, which stops it (a later step may run twice unharmed).
        {kRelabelled, QStringLiteral("could not be brought forward from schema version %1 to "
                                     "version %2 and was left as it was")
                          .arg(kRelabelled)
                          .arg(delivered)},
    };
    if (!testsupport::usingPostgres())
        for (const char* text : {"x", "4; x"})
            cases.push_back({QString::fromLatin1(text),
                             QStringLiteral("The database's schema version \"%1\" is not a whole "
                                            "number of 0 or more.")
                                 .arg(QLatin1String(text))});
    c.DontRunDatabase = true;
    c.DontRunBackup = true;
    c.JustEntry = true;
    for (const Case& k : cases) {
        SCOPED_TRACE(k.says.toStdString());
        db->execute(QStringLiteral("UPDATE sys_SchemaVersion SET Version = ?"), {k.stored});
        const PreparationResult r = PrepareServer(c);
        EXPECT_FALSE(r.ok);
        EXPECT_EQ(r.failedStep, QStringLiteral("Bringing the database forward"));
        EXPECT_TRUE(r.reason.contains(k.says)) << r.reason.toStdString();
        EXPECT_EQ(db->scalar(QStringLiteral("SELECT CAST(Version AS TEXT) FROM sys_SchemaVersion"))
                      .toString(),
                  k.stored.toString());
    }
}

// PostgreSQL: the owner of the database, no superuser, brings a database of an earlier version
// forward himself (the extension the steps need included), and the workstations' role then holds
// exactly the rights it holds on a database the wizard makes new.
TEST_F(WorkstationRole, TheOwnerBringsADatabaseForwardAndTheRoleHasExactlyItsRightsAgain) {
    if (!testsupport::usingPostgres())
        GTEST_SKIP() << "owners and roles are PostgreSQL's";
    const auto rightsOf = [](db::Connection& c, const QString& role) {
        QStringList out;
        db::RecordSet rs = c.query(
            QStringLiteral(
                "SELECT c.relname || ' ' || p.privilege AS Granted FROM pg_class c CROSS JOIN "
                "(VALUES ('SELECT'), ('INSERT'), ('UPDATE'), ('DELETE'), ('TRUNCATE'), "
                "('REFERENCES'), ('TRIGGER')) AS p(privilege) WHERE c.relnamespace = "
                "CAST('public' AS regnamespace) AND c.relkind IN ('r', 'v') AND "
                "has_table_privilege(?, c.oid, p.privilege) UNION ALL SELECT c.relname || '.' || "
                "a.attname || ' ' || p.privilege FROM pg_class c JOIN pg_attribute a ON "
                "a.attrelid = c.oid AND a.attnum > 0 CROSS JOIN (VALUES ('INSERT'), ('UPDATE')) "
                "AS p(privilege) WHERE c.relnamespace = CAST('public' AS regnamespace) AND "
                "c.relkind = 'r' AND has_column_privilege(?, c.oid, a.attnum, p.privilege) UNION "
                "ALL SELECT c.relname || ' USAGE' FROM pg_class c WHERE c.relnamespace = "
                "CAST('public' AS regnamespace) AND CASE WHEN c.relkind = 'S' THEN "
                "has_sequence_privilege(?, c.oid, 'USAGE') ELSE false END ORDER BY 1"),
            {role, role, role});
        for (rs.moveFirst(); !rs.eof(); rs.moveNext())
            out << rs.text(QStringLiteral("Granted"));
        return out;
    };
    ServerChoice fresh = freshChoice();
    ASSERT_TRUE(PrepareServer(fresh).ok);
    auto made = openThroughEntry();
    ASSERT_TRUE(made);
    const QStringList delivered = rightsOf(*made, fresh.Role);
    ASSERT_FALSE(delivered.isEmpty());

    ServerChoice c = freshChoice();
    c.DeliveredDir = QStringLiteral(MEDIVANE_SOURCE_DIR "/tests/database/before-versions");
    c.AdminPassword.clear(); // as the program of that time prepared it
    ASSERT_TRUE(PrepareServer(c).ok);
    db::ConnectionSettings s =
        db::ConnectionSettings::fromPostgresText(qEnvironmentVariable("HOSPITAL_TEST_PG"));
    s.database = c.DBName;
    s.user = ownerRoleName(c.Role);
    db::Connection owner;
    ASSERT_TRUE(owner.open(s)) << owner.lastError().toStdString();
    ASSERT_FALSE(owner
                     .scalar(QStringLiteral("SELECT rolsuper FROM pg_roles WHERE rolname = "
                                            "current_user"))
                     .toBool());
    owner.execute(QStringLiteral("DROP EXTENSION pgcrypto"));
    // The administrator's password as the program stored it then: its hash.
    owner.execute(QStringLiteral("UPDATE Employees SET Password = ? WHERE EmployeeCode = 1"),
                  {login::HashPassword(QStringLiteral("admin-pw"))});
    const db::SchemaForward forward = db::bringSchemaForward(owner, testsupport::databaseDir());
    ASSERT_TRUE(forward.refusal.isEmpty()) << forward.refusal.toStdString();
    EXPECT_EQ(forward.to, db::SchemaLoader::deliveredVersion(testsupport::databaseDir()));
    EXPECT_EQ(rightsOf(owner, c.Role), delivered);
    auto ws = openThroughEntry();
    ASSERT_TRUE(ws);
    EXPECT_EQ(ws->settings().database, c.DBName);
    // The hash became a verifier the log-on's proof is checked against.
    EXPECT_EQ(login::checkLogin(*ws, QStringLiteral("admin"), QStringLiteral("admin-pw")).check,
              login::LoginCheck::Accepted);
    EXPECT_EQ(login::checkLogin(*ws, QStringLiteral("admin"), QStringLiteral("admin-pW")).check,
              login::LoginCheck::Refused);
}

} // namespace
