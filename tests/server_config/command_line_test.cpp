// The command-line form of the real program, as a script runs it.
#include "ServerConfigFixture.h"

#include "platform/login/Password.h"
#include "platform/login/UserAccounts.h"

#include <QProcess>

using namespace server_config;

namespace {

// Runs the built program as a child process and judges it by its exit code, its output and the
// entries and databases it leaves.
class CommandLineTest : public testsupport::ServerConfigTest {
protected:
    struct Outcome {
        // Stays -1 for a run that crashed, a value none of the tests expects.
        int code = -1;
        QString out;
        QString err;
    };

    // Runs the program to its end with `input` as the whole of its standard input. The child's
    // settings and data folders are pointed into the test's temporary places, so the entries it
    // writes don't land among the user's own.
    Outcome run(const QStringList& args, const QByteArray& input = QByteArray()) {
        QProcess p;
        QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
        env.insert(QStringLiteral("XDG_CONFIG_HOME"), settingsDir_.path());
        env.insert(QStringLiteral("XDG_DATA_HOME"), work(QStringLiteral("data")));
        p.setProcessEnvironment(env);
        p.start(QStringLiteral(ZERV_SERVER_CONFIG_PROGRAM), args);
        EXPECT_TRUE(p.waitForStarted());
        p.write(input);
        // Closing the channel gives the program end of file, so a run with no input reads nothing
        // instead of waiting for a password until the timeout.
        p.closeWriteChannel();
        EXPECT_TRUE(p.waitForFinished(240000));
        Outcome o;
        // exitCode() means something only after a normal exit.
        o.code = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
        o.out = QString::fromLocal8Bit(p.readAllStandardOutput());
        o.err = QString::fromLocal8Bit(p.readAllStandardError());
        return o;
    }

    // The options naming the test's server and a database.
    QStringList serverArgs(const QString& name) {
        // Only the server settings and the role are taken from this choice; the database is the
        // caller's `name`. On PostgreSQL each call brings a new role, so a test that wants to run
        // again with the same role must keep the list it got.
        const ServerChoice c = freshChoice();
        QStringList args{QStringLiteral("--database"), name};
        if (testsupport::usingPostgres())
            args << QStringLiteral("--engine") << QStringLiteral("postgresql")
                 << QStringLiteral("--server") << c.ServerName << QStringLiteral("--port")
                 << QString::number(c.Port) << QStringLiteral("--admin-role") << c.AdminRole
                 << QStringLiteral("--role") << c.Role;
        else
            args << QStringLiteral("--database-folder") << work(QStringLiteral("db"));
        args << QStringLiteral("--backup-folder") << work(QStringLiteral("bk"));
        return args;
    }
};

TEST_F(CommandLineTest, HelpNamesTheOptions) {
    const Outcome o = run({QStringLiteral("--help")});
    EXPECT_EQ(o.code, 0);
    for (const char* option :
         {"--engine", "--database-folder", "--backup-folder", "--server", "--port", "--admin-role",
          "--role", "--owner-password-stdin", "--role-password-stdin", "--alias", "--database",
          "--skip-database", "--skip-backup", "--skip-entry", "--just-entry", "--replace-entries",
          "--admin-password-stdin", "--if-no-entry"})
        EXPECT_TRUE(o.out.contains(QLatin1String(option))) << option;
}

// The runs build on one another: the first makes the database, roles and entry that the later ones
// find, so their order matters.
TEST_F(CommandLineTest, PreparesTheServerAndRerunsAsTheSwitchesSay) {
    const QString name = newDatabaseName();
    // Built once and used for every run, so that the later runs name the same role and folders as
    // the first.
    const QStringList args = serverArgs(name);
    // As long a password as the login window takes.
    const QString password = QStringLiteral("Adm1n pass 20 chars!");
    ASSERT_EQ(password.size(), login::kPasswordLength);
    Outcome o =
        run(args + QStringList{QStringLiteral("--admin-password-stdin")}, password.toUtf8() + '\n');
    ASSERT_EQ(o.code, 0) << o.err.toStdString();
    EXPECT_TRUE(o.out.contains(congratulationsText()));
    // The start of the password is enough to show that the output doesn't repeat it.
    EXPECT_FALSE(o.out.contains(QStringLiteral("Adm1n")));

    auto db = openThroughEntry();
    ASSERT_TRUE(db) << "the login cannot open the database of the entry";
    // The backup alias is the database name with "bk" added: Zv-Hosp_4711_1 gives
    // Zv-Hosp_4711_1bk.
    EXPECT_EQ(db->scalar(QStringLiteral("SELECT BackUpAlias FROM gen_AppConfig")).toString(),
              name + "bk");
    EXPECT_EQ(login::checkLogin(*db, QStringLiteral("admin"), password).check,
              login::LoginCheck::Accepted);
    // Closes the test's own connection before the program runs on the same database again.
    db.reset();

    // A start when the entry is there prepares nothing.
    o = run(args + QStringList{QStringLiteral("--if-no-entry")});
    EXPECT_EQ(o.code, 0) << o.err.toStdString();
    EXPECT_TRUE(o.out.contains(QStringLiteral("nothing was prepared")));

    // Earlier entries are replaced only when asked to.
    const QStringList again = args + QStringList{QStringLiteral("--admin-password-stdin")};
    o = run(again, password.toUtf8() + '\n');
    // The exit codes differ by how far a run got: 2 when it is turned away before any step, 1 when
    // a step fails, 0 on success.
    EXPECT_EQ(o.code, 2);
    EXPECT_TRUE(o.err.contains(QStringLiteral("--replace-entries"))) << o.err.toStdString();

    // The roles the first run made are used again only when asked to.
    o = run(again + QStringList{QStringLiteral("--replace-entries")}, password.toUtf8() + '\n');
    EXPECT_EQ(o.code, 1);
    // Both engines end with 1, but only PostgreSQL has a step for roles, so the text must be there
    // on PostgreSQL and absent on SQLite.
    EXPECT_EQ(o.err.contains(QStringLiteral("Making the roles")), testsupport::usingPostgres())
        << o.err.toStdString();
    o = run(again + QStringList{QStringLiteral("--replace-entries"),
                                QStringLiteral("--use-existing-roles")},
            password.toUtf8() + '\n');
    EXPECT_EQ(o.code, 1);
    // With the roles accepted, the run gets as far as the database, which the first run already
    // made.
    EXPECT_TRUE(o.err.contains(QStringLiteral("Creating the database"))) << o.err.toStdString();
    EXPECT_FALSE(o.out.contains(QStringLiteral("Congratulations")));

    // With the database and backup steps skipped, neither a password nor --replace-entries is
    // needed: the new alias is added beside the earlier entry.
    o = run(args + QStringList{QStringLiteral("--skip-database"), QStringLiteral("--skip-backup"),
                               QStringLiteral("--just-entry"), QStringLiteral("--alias"),
                               QStringLiteral("Second")});
    EXPECT_EQ(o.code, 0) << o.err.toStdString();
    const auto entries = login::readConnectionEntries();
    // Fatal on purpose, since the next line reads the second element.
    ASSERT_EQ(entries.size(), 2);
    EXPECT_EQ(entries[1].Alias, QStringLiteral("Second"));
}

// Each case spoils one thing in an otherwise usable command line and expects exit code 2 with a
// fitting message. What the runs left behind is checked once, after all of them.
TEST_F(CommandLineTest, WrongOptionsAndEntriesStopBeforeAnyStep) {
    const QString name = newDatabaseName();
    struct Case {
        QStringList args;
        QByteArray input;
        // A part of the expected error text, looked for anywhere in stderr.
        const char* says;
    };
    // Passwords are read one per line, the owner's before the role's. The input with a zero byte
    // gives its length, 6, because a QByteArray made from the bare literal would end at that byte.
    std::vector<Case> cases{
        {{QStringLiteral("--engine"), QStringLiteral("oracle")}, {}, "Unknown engine"},
        {{QStringLiteral("--database"), QStringLiteral("Hos pital")},
         {},
         "Data Base Name may hold"},
        {{QStringLiteral("--alias"), QStringLiteral("")},
         {},
         "Server Alias information is missing"},
        {{QStringLiteral("--port"), QStringLiteral("x")}, {}, "port"},
        {{QStringLiteral("--admin-password-stdin")}, {}, "No administrator's password"},
        // One character more than the login window takes.
        {{QStringLiteral("--admin-password-stdin")},
         "Adm1n pass 21 chars!!\n",
         "the login takes at most 20"},
        // A character no login box takes.
        {{QStringLiteral("--admin-password-stdin")},
         QByteArray("adm\0n\n", 6),
         "--admin-password-stdin holds a control character"},
        {{QStringLiteral("--owner-password-stdin"), QStringLiteral("--role-password-stdin")},
         "owner\nro\tle\n",
         "--role-password-stdin holds a control character"},
    };
    // A shared server's administrator gets his first password from whoever prepares it.
    if (testsupport::usingPostgres()) {
        // Neither options nor input: the loop below leaves this case without a password, as the
        // missing password is what it tests.
        cases.push_back({{}, {}, "first password is missing: on a PostgreSQL server"});
        cases.push_back({{QStringLiteral("--sslmode"), QStringLiteral("verify-maybe")},
                         {},
                         "Encryption: The sslmode \"verify-maybe\" is none of"});
        cases.push_back({{QStringLiteral("--sslmode"), QStringLiteral("verify-full"),
                          QStringLiteral("--sslrootcert"), QStringLiteral("/nowhere/root.crt")},
                         {},
                         "The root certificate /nowhere/root.crt is not a file"});
    }
    for (const Case& k : cases) {
        // On PostgreSQL a missing administrator's password is itself an error, so cases about
        // something else get the option added, lest that error come up in place of theirs. Cases
        // that already give the option, and the empty one, stay as they are.
        const QStringList given =
            k.args.contains(QStringLiteral("--admin-password-stdin")) || k.args.isEmpty() ||
                    !testsupport::usingPostgres()
                ? k.args
                : k.args + QStringList{QStringLiteral("--admin-password-stdin")};
        // A longer list means the option was added, and its password goes in as the first line.
        // For the owner and role case the input becomes admin-pw, owner, then the role's line with
        // the tab.
        const QByteArray input =
            given.size() > k.args.size() ? QByteArray("admin-pw\n") + k.input : k.input;
        // The case's options follow the valid ones, so --port x comes after a good --port on
        // PostgreSQL.
        const Outcome o = run(serverArgs(name) + given, input);
        EXPECT_EQ(o.code, 2) << k.says;
        EXPECT_TRUE(o.err.contains(QLatin1String(k.says))) << o.err.toStdString();
    }
    EXPECT_TRUE(login::readConnectionEntries().isEmpty());
    // freshChoice serves here for its folder, the same one serverArgs names; the database looked
    // for is `name`.
    EXPECT_FALSE(databaseExists(name, freshChoice()));
}

} // namespace
