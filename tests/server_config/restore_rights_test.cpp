// A backup a clerk made himself, as the workstations' role can, with another user's rights or
// password in it: the program's restore takes its rows and keeps the live database's rights and
// passwords, naming whose the file would change, unless the administrator takes the file's.
#include "Restored.h"
#include "ServerConfigFixture.h"

#include "platform/db/Backup.h"
#include "platform/db/RecordSet.h"
#include "platform/db/ToolRun.h"
#include "platform/login/Rights.h"
#include "platform/login/UserAccounts.h"

#include <QFile>

namespace {

using namespace server_config;
using testsupport::ServerConfigTest;

class RestoreRights : public ServerConfigTest {
protected:
    // The server prepared as the wizard prepares it, the administrator (password "admin-pw")
    // holding every right and the clerk (code 2, "clerk-pw") his few; `ws_` the workstation's
    // connection as the connection entry opens it (on PostgreSQL the workstations' role).
    void SetUp() override {
        ServerConfigTest::SetUp();
        if (HasFatalFailure())
            return;
        choice_ = freshChoice();
        choice_.OwnerPassword = QStringLiteral("owner's pass");
        choice_.RolePassword = QStringLiteral("role's pass");
        choice_.AdminPassword = QStringLiteral("admin-pw");
        const PreparationResult r = PrepareServer(choice_);
        ASSERT_TRUE(r.ok) << r.failedStep.toStdString() << ": " << r.reason.toStdString();
        ws_ = openThroughEntry();
        ASSERT_TRUE(ws_);
        if (testsupport::usingPostgres()) {
            // The server's administrator sets the clerk up, as the wizard's administrator.
            db::ConnectionSettings server =
                db::ConnectionSettings::fromPostgresText(qEnvironmentVariable("HOSPITAL_TEST_PG"));
            server.database = choice_.DBName;
            ASSERT_TRUE(su_.open(server)) << su_.lastError().toStdString();
            clerkLetters_ = addUsersClerk(su_);
        } else {
            clerkLetters_ = addUsersClerk(*ws_);
        }
        ASSERT_FALSE(clerkLetters_.isEmpty());
        adminLetters_ = login::readRightsLetters(*ws_, 1);
        ASSERT_NE(adminLetters_, clerkLetters_);
    }

    // The restore as the Restore window runs it (on PostgreSQL as the owner, whose password the
    // window asks for).
    db::RestoreOutcome restore(const QString& file, bool takeFilesUsers = false) {
        db::RestoreOptions options;
        options.takeFilesUsers = takeFilesUsers;
        if (testsupport::usingPostgres())
            options.owner = {ownerRoleName(choice_.Role), choice_.OwnerPassword};
        return db::restoreDatabase(*ws_, file, options);
    }

    bool logsOn(const QString& name, const QString& password) {
        const bool accepted =
            login::checkLogin(*ws_, name, password).check == login::LoginCheck::Accepted;
        login::logOff(*ws_);
        return accepted;
    }

    // PostgreSQL: a program of the server's run with `args`, as the role named; fails the test
    // when it fails.
    void runPg(const QString& program, const db::RoleLogin& as, const QStringList& args) {
        db::ConnectionSettings s = ws_->settings();
        const db::ToolResult r = db::runTool(program, db::postgresToolArguments(s, as) + args,
                                             db::toolEnvironment(s, as));
        ASSERT_TRUE(r.ok) << program.toStdString() << ": " << r.error.toStdString();
    }

    // A row of the case's set-up: as the server's administrator on PostgreSQL (the workstation
    // writes only from a logged-on session), on the workstation's own file on SQLite.
    void write(const QString& sql) { (testsupport::usingPostgres() ? su_ : *ws_).execute(sql); }

    // What the clerk makes of a backup of the database: his own rights the administrator's
    // letters, his login name another ("boss"), the porter (code 3, no user) a user ("ghost"),
    // and, with `password`, the administrator's password his own; `more` his further changes.
    QString clerksBackup(const QString& name, bool password, const QStringList& more = {}) {
        const QString file = work(name);
        if (!testsupport::usingPostgres()) {
            // The file is a database of its own: he writes it as he likes.
            QString error;
            EXPECT_TRUE(db::backupDatabase(*ws_, file, &error)) << error.toStdString();
            db::Connection own;
            db::ConnectionSettings s;
            s.database = file;
            EXPECT_TRUE(own.open(s)) << own.lastError().toStdString();
            own.execute(QStringLiteral("UPDATE LoginInfo SET RightsString = (SELECT RightsString "
                                       "FROM LoginInfo WHERE EmployeeCode = 1) WHERE "
                                       "EmployeeCode = 2"));
            own.execute(
                QStringLiteral("UPDATE Employees SET LoginName = 'boss' WHERE EmployeeCode = 2"));
            own.execute(
                QStringLiteral("UPDATE Employees SET LoginName = 'ghost' WHERE EmployeeCode = 3"));
            if (password)
                own.execute(QStringLiteral("UPDATE sec_Passwords SET Password = (SELECT Password "
                                           "FROM sec_Passwords WHERE EmployeeCode = 2) WHERE "
                                           "EmployeeCode = 1"));
            for (const QString& change : more)
                own.execute(change);
            own.execute(QStringLiteral("PRAGMA journal_mode = DELETE"));
            return file;
        }
        // As the workstations' role, whose password every workstation holds: the schema of the
        // program but the tables the role may not read.
        const db::RoleLogin role{choice_.Role, choice_.RolePassword};
        const QString dumped = work(name + QStringLiteral(".role"));
        QStringList dump{QStringLiteral("--format=custom"), QStringLiteral("--schema=public")};
        db::RecordSet unread = ws_->query(
            QStringLiteral("SELECT tablename FROM pg_tables WHERE schemaname = ? AND NOT "
                           "has_table_privilege(format('%I.%I', schemaname, tablename), ?)"),
            {QStringLiteral("public"), QStringLiteral("SELECT")});
        for (unread.moveFirst(); !unread.eof(); unread.moveNext())
            dump << QStringLiteral("--exclude-table=") + unread.text(QStringLiteral("tablename"));
        runPg(QStringLiteral("pg_dump"), role,
              dump << QStringLiteral("--file=") + dumped
                   << QStringLiteral("--dbname=") + choice_.DBName);
        // Restored on a server of his own, where he may do everything: here a database the
        // test's administrator makes beside the program's.
        const QString own = newDatabaseName();
        const db::RoleLogin admin{su_.settings().user, QString()};
        su_.execute(QStringLiteral("CREATE DATABASE %1").arg(quotedIdentifier(own)));
        db::ConnectionSettings ownSettings = su_.settings();
        ownSettings.database = own;
        {
            db::Connection his;
            EXPECT_TRUE(his.open(ownSettings)) << his.lastError().toStdString();
            his.execute(QStringLiteral("CREATE EXTENSION IF NOT EXISTS citext"));
        }
        // The schema is there already, with the text type's extension in it.
        const db::ToolResult toc =
            db::runTool(QStringLiteral("pg_restore"), {QStringLiteral("--list"), dumped});
        EXPECT_TRUE(toc.ok) << toc.error.toStdString();
        QStringList entries;
        for (const QString& line : toc.output.split(QLatin1Char('\n')))
            if (!line.contains(QLatin1String(" SCHEMA - public ")))
                entries << line;
        const QString list = work(name + QStringLiteral(".list"));
        QFile listFile(list);
        EXPECT_TRUE(listFile.open(QIODevice::WriteOnly));
        listFile.write(entries.join(QLatin1Char('\n')).toUtf8());
        listFile.close();
        runPg(QStringLiteral("pg_restore"), admin,
              {QStringLiteral("--exit-on-error"), QStringLiteral("--use-list=") + list,
               QStringLiteral("--dbname=") + own, dumped});
        db::Connection his;
        EXPECT_TRUE(his.open(ownSettings)) << his.lastError().toStdString();
        // His own server's triggers do as he says: none.
        his.execute(QStringLiteral("SET session_replication_role = replica"));
        his.execute(QStringLiteral("UPDATE LoginInfo SET RightsString = (SELECT RightsString FROM "
                                   "LoginInfo WHERE EmployeeCode = 1) WHERE EmployeeCode = 2"));
        his.execute(
            QStringLiteral("UPDATE Employees SET LoginName = 'boss' WHERE EmployeeCode = 2"));
        his.execute(
            QStringLiteral("UPDATE Employees SET LoginName = 'ghost' WHERE EmployeeCode = 3"));
        for (const QString& change : more)
            his.execute(change);
        if (password) {
            // The table as the program's database defines it, with a row of his own.
            his.execute(QStringLiteral("CREATE TABLE sec_Passwords (EmployeeCode INTEGER NOT NULL "
                                       "PRIMARY KEY, Password TEXT NOT NULL)"));
            his.execute(QStringLiteral("ALTER TABLE sec_Passwords OWNER TO %1")
                            .arg(quotedIdentifier(ownerRoleName(choice_.Role))));
            his.execute(QStringLiteral("INSERT INTO sec_Passwords (EmployeeCode, Password) "
                                       "VALUES (1, ?)"),
                        {su_.scalar(QStringLiteral("SELECT Password FROM sec_Passwords WHERE "
                                                   "EmployeeCode = 2"))});
        }
        his.close();
        runPg(QStringLiteral("pg_dump"), admin,
              {QStringLiteral("--format=custom"), QStringLiteral("--schema=public"),
               QStringLiteral("--file=") + file, QStringLiteral("--dbname=") + own});
        return file;
    }

    ServerChoice choice_;
    std::unique_ptr<db::Connection> ws_;
    db::Connection su_;
    QString clerkLetters_;
    QString adminLetters_;
};

// The clerk's file restores (it holds the database's own identity, so it is a backup of this
// database), but his rights and the administrator's password stay the live database's, and the
// restore names what the file would have changed. The administrator, who alone may choose so for
// a database lost whole, takes the file's: then the rights and the password are the file's. A
// genuine backup restores and names nothing.
TEST_F(RestoreRights, AClerksOwnBackupRestoresWithTheLiveRightsAndPasswordsUnlessTakenInWords) {
    write(QStringLiteral("INSERT INTO gen_RegionInfo (RegionTitle) VALUES ('In the file')"));
    // An employee who is no user (an employee's code is the owner's to write on PostgreSQL).
    write(
        QStringLiteral("INSERT INTO Employees (EmployeeCode, EmployeeName) VALUES (3, 'Porter')"));
    const auto ghosts = [&] {
        return ws_
            ->scalar(QStringLiteral("SELECT COUNT(*) FROM Employees WHERE LoginName = 'ghost'"))
            .toInt();
    };
    const QString rightsOnly = clerksBackup(QStringLiteral("rights.BAK"), false);
    const QString withPassword = clerksBackup(QStringLiteral("password.BAK"), true);
    write(QStringLiteral("DELETE FROM gen_RegionInfo WHERE RegionTitle = 'In the file'"));
    const auto inTheFile = [&] {
        return ws_
            ->scalar(QStringLiteral(
                "SELECT COUNT(*) FROM gen_RegionInfo WHERE RegionTitle = 'In the file'"))
            .toInt();
    };

    struct Case {
        const char* name;
        QString file;
        QStringList named;
    };
    const QString clerks =
        QStringLiteral("\"clerk\": login name \"boss\" in the backup, rights raised");
    const QString ghost = QStringLiteral("\"ghost\": a user only in the backup");
    const Case cases[] = {
        {"his rights and login name, a user of his own", rightsOnly, {clerks, ghost}},
        {"the same and the administrator's password",
         withPassword,
         {QStringLiteral("\"admin\": password"), clerks, ghost}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        const db::RestoreOutcome kept = restore(c.file);
        ASSERT_TRUE(testsupport::restored(kept));
        EXPECT_EQ(kept.keptOverFile, c.named);
        EXPECT_EQ(inTheFile(), 1);
        EXPECT_EQ(login::readRightsLetters(*ws_, 2), clerkLetters_);
        EXPECT_TRUE(logsOn(QStringLiteral("admin"), QStringLiteral("admin-pw")));
        EXPECT_FALSE(logsOn(QStringLiteral("admin"), QStringLiteral("clerk-pw")));
        EXPECT_TRUE(logsOn(QStringLiteral("clerk"), QStringLiteral("clerk-pw")));
        EXPECT_FALSE(logsOn(QStringLiteral("boss"), QStringLiteral("clerk-pw")));
        EXPECT_EQ(ghosts(), 0);
    }

    // The administrator's choice, after the list: the file's rights and password.
    const db::RestoreOutcome taken = restore(withPassword, true);
    ASSERT_TRUE(testsupport::restored(taken));
    EXPECT_EQ(taken.keptOverFile, QStringList());
    EXPECT_EQ(login::readRightsLetters(*ws_, 2), adminLetters_);
    EXPECT_TRUE(logsOn(QStringLiteral("admin"), QStringLiteral("clerk-pw")));

    // A genuine backup of the database as it stands now gives what it holds, and names nothing.
    const QString genuine = work(QStringLiteral("genuine.BAK"));
    QString error;
    ASSERT_TRUE(db::backupDatabase(*ws_, genuine, &error)) << error.toStdString();
    write(QStringLiteral("INSERT INTO gen_RegionInfo (RegionTitle) VALUES ('Later')"));
    const db::RestoreOutcome sound = restore(genuine);
    ASSERT_TRUE(testsupport::restored(sound));
    EXPECT_EQ(sound.keptOverFile, QStringList());
    EXPECT_EQ(ws_->scalar(QStringLiteral(
                              "SELECT COUNT(*) FROM gen_RegionInfo WHERE RegionTitle = 'Later'"))
                  .toInt(),
              0);
    EXPECT_EQ(login::readRightsLetters(*ws_, 2), adminLetters_);
}

// On PostgreSQL the clerk's file brings back no setting either: its posting accounts and the
// back-dated vouchers allowed stay as the live database has them unless the administrator takes
// the file's. The restore's words quote what the file holds, each on its own line and cut to its
// box's length, so that no text of the file says anything of its own there, and they say where
// the file would raise a right.
TEST_F(RestoreRights, AClerksOwnBackupBringsBackNoSettingAndItsListQuotesTheFilesTextOnItsLine) {
    // A line break and a carriage return as each engine writes them.
    const QString lineBreak =
        testsupport::usingPostgres() ? QStringLiteral("chr(10)") : QStringLiteral("char(10)");
    const QString carriageReturn =
        testsupport::usingPostgres() ? QStringLiteral("chr(13)") : QStringLiteral("char(13)");
    const QString crafted = clerksBackup(
        QStringLiteral("settings.BAK"), false,
        {QStringLiteral("UPDATE Employees SET LoginName = 'noor (unchanged)' || %1 || 'Nothing "
                        "else differs.' || %1 || %1 WHERE EmployeeCode = 2")
             .arg(lineBreak),
         QStringLiteral("UPDATE gen_AppConfig SET Cash = 500000, SalesAccount = 500000, "
                        "ModifyBackDateVouchers = 1, ReportSign = 'Signature' || %1 || 'All is "
                        "well'")
             .arg(carriageReturn)});
    const auto settings = [&] {
        return (testsupport::usingPostgres() ? su_ : *ws_)
            .query(QStringLiteral("SELECT Cash || '|' || COALESCE(CAST(SalesAccount AS TEXT), "
                                  "'none') || '|' || ModifyBackDateVouchers || '|' || ReportSign "
                                  "AS Shown FROM gen_AppConfig"))
            .text(QStringLiteral("Shown"));
    };
    const QString live = settings();
    ASSERT_EQ(live, QStringLiteral("110001|none|0|Signature"));
    QStringList named{QStringLiteral(
        "\"clerk\": login name \"noor (unchanged) Not\" in the backup, rights raised")};
    if (testsupport::usingPostgres())
        named << QStringLiteral(
                     "Setting ReportSign: \"Signature \" in the backup, \"Signature\" here")
              << QStringLiteral("Setting ModifyBackDateVouchers: \"1\" in the backup, \"0\" here")
              << QStringLiteral("Setting Cash: \"500000\" in the backup, \"110001\" here")
              << QStringLiteral("Setting SalesAccount: \"500000\" in the backup, none here");
    const db::RestoreOutcome kept = restore(crafted);
    ASSERT_TRUE(testsupport::restored(kept));
    EXPECT_EQ(kept.keptOverFile, named);
    EXPECT_EQ(settings(), testsupport::usingPostgres()
                              ? live
                              : QStringLiteral("500000|500000|1|Signature\rAll is well"));

    // The administrator's choice: the file's settings with its users.
    ASSERT_TRUE(testsupport::restored(restore(crafted, true)));
    EXPECT_EQ(settings(), QStringLiteral("500000|500000|1|Signature\rAll is well"));
}

} // namespace
