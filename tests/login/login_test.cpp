// The login component: the login check, its login window (start-up and log off), the connection
// entry, the delivered administrator's first login, and changing one's own password.
#include "LoginTestSupport.h"
#include "LostConnectionProxy.h"
#include "OwnPostgresServer.h"

#include "platform/db/ToolRun.h"
#include "platform/login/ConnectionEntry.h"
#include "platform/login/LoginManager.h"
#include "platform/login/Password.h"
#include "platform/login/Rights.h"
#include "platform/login/UserAccounts.h"
#include "platform/login/frm_ChangePassword.h"
#include "platform/login/frm_UserLogin.h"
#include "platform/login/frm_UsersManagement.h"

#include <QCryptographicHash>
#include <QFileInfo>
#include <QLineEdit>
#include <QMessageAuthenticationCode>
#include <QScopeGuard>
#include <QTemporaryDir>

#include <vector>

namespace {

using login::LoginCheck;
using logintest::click;
using logintest::entryFor;
using logintest::LoginTest;
using logintest::manager;
using logintest::type;

const QString kRefused = QStringLiteral("Invalid Login Name or Password... Please Try Again...");

class Login : public LoginTest {};

TEST_F(Login, TheCheckAcceptsOnlyTheRightPasswordOfAUniqueName) {
    addUser(2, "Alice", "alice", "s3cret");
    addUser(3, "Bob", "bob", "");
    addUser(4, "Carl", "twin", "pw");
    // A login name is held once, as the login compares it.
    for (const char* twin : {"TWIN", " twin "}) {
        try {
            addUser(5, "Cora", twin, "pw");
            ADD_FAILURE() << "a second \"" << twin << "\" was stored";
        } catch (const db::DbError& e) {
            EXPECT_TRUE(e.isUniqueViolation()) << e.message().toStdString();
        }
    }
    addUser(6, "Dora", "dora", "pw");
    owner().execute("UPDATE Employees SET Discontinue = 1 WHERE EmployeeCode = 6"); // the owner's
    struct Case {
        const char* name;
        const char* password;
        LoginCheck check;
        qint64 code;
    };
    std::vector<Case> cases = {
        {"alice", "s3cret", LoginCheck::Accepted, 2},
        {"  ALICE ", "s3cret", LoginCheck::Accepted, 2},
        {"alice", "S3cret", LoginCheck::Refused, 0},
        {"alice", "", LoginCheck::Refused, 0},
        {"nobody", "s3cret", LoginCheck::Refused, 0},
        {"bob", "", LoginCheck::Refused, 0}, // an empty stored password never matches
        {"bob", "anything", LoginCheck::Refused, 0},
        {"twin", "pw", LoginCheck::Accepted, 4},
        {"dora", "pw", LoginCheck::Refused, 0}, // a discontinued employee is no user
        {"", "", LoginCheck::Refused, 0},
    };
    // On PostgreSQL the administrator's first password is whoever prepares the server's, and a
    // workstation is refused it in words
    // (RoleGuards.TheFirstPasswordIsNeverSetByASessionOfTheRole).
    if (!testsupport::usingPostgres())
        cases.push_back({"Admin", "whatever", LoginCheck::FirstPassword, 1});
    for (const Case& c : cases) {
        const login::LoginResult r = login::checkLogin(conn(), c.name, c.password);
        EXPECT_EQ(r.check, c.check) << c.name << " / " << c.password;
        EXPECT_EQ(r.userCode, c.code) << c.name;
    }
    const QString stored = storedPassword(2);
    EXPECT_TRUE(stored.startsWith("$argon2id$"));
    EXPECT_FALSE(stored.contains("s3cret"));
}

TEST_F(Login, AWrongNameOrPasswordGetsOneMessageAndTheRightOneLogsIn) {
    addUser(2, "Alice", "alice", "s3cret");
    addUser(3, "Dora", "dora", "s3cret");
    owner().execute("UPDATE Employees SET Discontinue = 1 WHERE EmployeeCode = 3"); // the owner's
    manager().SetSession(&conn(), 7, "Test server");
    manager().ReLoginMode = true;
    logintest::ModalScript script;
    script.on("frm_UserLogin", [](QDialog& d) {
        type(d, "txt_LoginName", "alice");
        type(d, "txt_Password", "wrong");
        click(d, "cmd_OK");
        // Refused: the password typed again goes to the emptied password box, never to a box
        // that shows it; the login name stays as typed.
        auto* password = d.findChild<QLineEdit*>("txt_Password");
        EXPECT_EQ(password->text(), "");
        EXPECT_EQ(d.focusWidget(), password);
        EXPECT_EQ(password->echoMode(), QLineEdit::Password);
        EXPECT_EQ(d.findChild<QLineEdit*>("txt_LoginName")->text(), "alice");
        type(d, "txt_LoginName", "nobody");
        type(d, "txt_Password", "s3cret");
        click(d, "cmd_OK");
        // Logging on as a discontinued employee, with his right password.
        type(d, "txt_LoginName", "dora");
        type(d, "txt_Password", "s3cret");
        click(d, "cmd_OK");
        EXPECT_EQ(d.result(), QDialog::Rejected);
        type(d, "txt_LoginName", "ALICE");
        type(d, "txt_Password", "s3cret");
        click(d, "cmd_OK");
        return d.result();
    });
    manager().LoginForm();
    EXPECT_FALSE(manager().LoginCancelled());
    EXPECT_EQ(manager().UserCode(), 2);
    EXPECT_EQ(messages().texts(), (QStringList{kRefused, kRefused, kRefused}));
    EXPECT_EQ(messages().messages().at(0).title, "Login Information");
    EXPECT_EQ(script.shown("frm_UserLogin"), 1);
}

TEST_F(Login, GivingUpTheReLoginKeepsTheUserAndSaysCancelled) {
    manager().SetSession(&conn(), 2, "Test server");
    manager().ReLoginMode = true;
    logintest::ModalScript script;
    script.on("frm_UserLogin", [](QDialog& d) {
        click(d, "cmd_Cancel");
        return d.result();
    });
    manager().LoginForm();
    EXPECT_TRUE(manager().LoginCancelled());
    EXPECT_EQ(manager().UserCode(), 2);
}

TEST_F(Login, TheDeliveredAdministratorSetsAPasswordAtTheFirstLoginAndHoldsEveryRight) {
    if (testsupport::usingPostgres())
        GTEST_SKIP() << "on PostgreSQL the first password is the server wizard's (RoleGuards)";
    ASSERT_EQ(storedPassword(1), "");
    ASSERT_EQ(conn().scalar("SELECT COUNT(*) FROM sec_RightsObjects").toInt(), 0);
    ASSERT_FALSE(login::hasRightsRow(conn(), 1));
    manager().ReLoginMode = true;
    logintest::ModalScript script;
    int asked = 0;
    script.on("frm_UserLogin", [](QDialog& d) {
        type(d, "txt_LoginName", "admin");
        click(d, "cmd_OK"); // the new password is given up: no login
        EXPECT_EQ(d.result(), QDialog::Rejected);
        click(d, "cmd_OK");
        return d.result();
    });
    script.on("frm_ChangePassword", [&asked](QDialog& d) {
        EXPECT_TRUE(d.findChild<QLineEdit*>("txt_OldPassword")->isHidden());
        if (++asked == 1) {
            click(d, "cmd_Cancel");
            return d.result();
        }
        type(d, "txt_NewPassword", "first-Pass");
        type(d, "txt_ConfirmPassword", "first-pasS");
        click(d, "cmd_OK");
        type(d, "txt_NewPassword", "first-Pass");
        type(d, "txt_ConfirmPassword", "first-Pass");
        click(d, "cmd_OK");
        return d.result();
    });
    manager().LoginForm();
    EXPECT_EQ(asked, 2);
    EXPECT_FALSE(manager().LoginCancelled());
    EXPECT_EQ(manager().UserCode(), 1);
    EXPECT_EQ(messages().texts(), (QStringList{"The New Password And Its Confirmation Do Not Match",
                                               "Password Changed Successfully"}));

    const QString stored = storedPassword(1);
    EXPECT_FALSE(stored.contains("first-Pass"));
    EXPECT_TRUE(login::PasswordMatchesStored("first-Pass", stored));
    EXPECT_EQ(login::checkLogin(conn(), "admin", "first-Pass").check, LoginCheck::Accepted);
    EXPECT_EQ(login::checkLogin(conn(), "admin", "").check, LoginCheck::Refused);

    // The rights objects of the menu now exist and the administrator holds every right.
    EXPECT_EQ(conn().scalar("SELECT COUNT(*) FROM sec_RightsObjects").toInt(), 12);
    for (const menu::MenuItem& m : logintest::smallMenu())
        EXPECT_EQ(GetFormRights(m.key, 1), "ALLOWED, ADD NEW, EDIT, DELETE, PRINT")
            << m.key.toStdString();
}

TEST_F(Login, AtStartUpTheEntrysDatabaseOpensAndTheMainWindowFollowsTheLogin) {
    addUser(2, "Alice", "alice", "s3cret");
    const login::ConnectionEntry entry = entryFor(conn(), "Medivane");
    QString error;
    ASSERT_TRUE(login::addConnectionEntry(entry, true, &error)) << error.toStdString();

    manager().SetSession(nullptr, 0, QString());
    QWidget mainWindow;
    QWidget splash;
    manager().MainForm = &mainWindow;
    manager().SplashForm = &splash;
    manager().StartupOption = true;
    // The main window takes the connection object before it is opened.
    db::Connection* taken = manager().DatabaseConnection();
    ASSERT_NE(taken, nullptr);
    EXPECT_FALSE(taken->isOpen());

    ASSERT_TRUE(manager().ConnectToServer());
    EXPECT_EQ(manager().DatabaseConnection(), taken);
    EXPECT_TRUE(taken->isOpen());
    EXPECT_TRUE(splash.isVisible());
    EXPECT_EQ(manager().ServerCaption(), entry.description());
    EXPECT_TRUE(manager().ServerCaption().contains(entry.DefaultDB));

    manager().LoginForm();
    QDialog* window = manager().OpenLoginWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_TRUE(window->isVisible());
    EXPECT_FALSE(mainWindow.isVisible());
    type(*window, "txt_LoginName", "alice");
    type(*window, "txt_Password", "s3cret");
    click(*window, "cmd_OK");
    EXPECT_EQ(manager().UserCode(), 2);
    EXPECT_TRUE(mainWindow.isVisible());
    EXPECT_FALSE(splash.isVisible());
    EXPECT_FALSE(window->isVisible());

    // Log off: the connection in use stays the one the main window holds.
    manager().ReLoginMode = true;
    EXPECT_TRUE(manager().ConnectToServer());
    EXPECT_EQ(manager().DatabaseConnection(), taken);
    EXPECT_TRUE(taken->isOpen());
    mainWindow.hide();
}

TEST_F(Login, WithoutAnEntryThatOpensConnectToServerIsFalse) {
    manager().SetSession(nullptr, 0, QString());
    EXPECT_FALSE(manager().ConnectToServer()) << "no entry at all";

    login::ConnectionEntry other = entryFor(conn(), "Payroll");
    other.ApplicationCodeName = "Payroll";
    ASSERT_TRUE(login::addConnectionEntry(other, true, nullptr));
    EXPECT_FALSE(manager().ConnectToServer()) << "only another program's entry";

    QTemporaryDir folder;
    login::ConnectionEntry missing;
    missing.ApplicationCodeName = "Hospital";
    missing.Alias = "Medivane";
    missing.Engine = db::Engine::SQLite;
    missing.ServerName = folder.path();
    missing.DefaultDB = "Hospital";
    ASSERT_TRUE(login::addConnectionEntry(missing, true, nullptr));
    EXPECT_FALSE(manager().ConnectToServer()) << "SQLite file not there";
    EXPECT_FALSE(QFileInfo::exists(missing.sqliteFilePath())) << "no empty database made";
}

// A workstation whose connection entry names a server that asks for the role's password, and
// which has none to give: the message says so and gives the password file's line for that server,
// port and role; the line written as it says (with the role's password), the program connects.
// A wrong password there is told as refused, with the same line to correct.
TEST_F(Login, AServerAskingAPasswordThisWorkstationLacksSaysWhichLineToAdd) {
    if (!testsupport::usingPostgres())
        GTEST_SKIP() << "SQLite opens a file: no server to ask";
    testsupport::OwnPostgresServer server;
    const std::unique_ptr<db::Connection> database = server.openFreshDatabase();
    const QString secret = QStringLiteral("the role's own");
    server.askPasswords(secret);
    ASSERT_TRUE(login::addConnectionEntry(entryFor(*database, "Medivane"), true, nullptr));
    const db::ConnectionSettings s = database->settings();
    database->close();
    QTemporaryDir home;
    const QString passwordFile = home.filePath(QStringLiteral(".pgpass"));
    qputenv("PGPASSFILE", QFile::encodeName(passwordFile));
    const auto restoreFile = qScopeGuard([] { qunsetenv("PGPASSFILE"); });
    const QString line = QStringLiteral("%1:%2:*:%3:PASSWORD").arg(s.host).arg(s.port).arg(s.user);
    manager().SetSession(nullptr, 0, QString());
    const auto writePasswordFile = [&](const QString& password) {
        QFile f(passwordFile);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(QString(line).replace(QLatin1String("PASSWORD"), password).toUtf8() + '\n');
        f.close();
        ASSERT_TRUE(f.setPermissions(QFile::ReadOwner | QFile::WriteOwner));
    };

    EXPECT_FALSE(manager().ConnectToServer());
    const QString missing = manager().ConnectionCause();
    EXPECT_TRUE(missing.contains(
        QStringLiteral("asks the workstations' role %1 for its password, and this workstation "
                       "has none to give")
            .arg(s.user)))
        << missing.toStdString();
    EXPECT_TRUE(missing.contains(
        QStringLiteral("\necho '%1' >> ~/.pgpass\nchmod 600 ~/.pgpass\n").arg(line)))
        << missing.toStdString();

    writePasswordFile(QStringLiteral("not the role's"));
    EXPECT_FALSE(manager().ConnectToServer());
    const QString refused = manager().ConnectionCause();
    EXPECT_TRUE(refused.contains(QStringLiteral("refused the password that ~/.pgpass gives for "
                                                "the role %1: correct that line (%2:%3:*:%1:")
                                     .arg(s.user, s.host)
                                     .arg(s.port)))
        << refused.toStdString();

    writePasswordFile(secret);
    EXPECT_TRUE(manager().ConnectToServer()) << manager().ConnectionCause().toStdString();
}

TEST_F(Login, ChangePasswordChecksTheOldOneAndStoresOnlyTheNewHash) {
    addUser(2, "Alice", "alice", "old-one");
    actAs(2);
    const QString administrators = storedPassword(1);
    logintest::ModalScript script;
    script.on("frm_ChangePassword", [](QDialog& d) {
        EXPECT_EQ(d.windowTitle(), "Change Password");
        type(d, "txt_OldPassword", "wrong");
        type(d, "txt_NewPassword", "new-one");
        type(d, "txt_ConfirmPassword", "new-one");
        click(d, "cmd_OK");
        type(d, "txt_OldPassword", "old-one");
        type(d, "txt_ConfirmPassword", "new-onE");
        click(d, "cmd_OK");
        type(d, "txt_NewPassword", "");
        type(d, "txt_ConfirmPassword", "");
        click(d, "cmd_OK");
        EXPECT_EQ(d.result(), QDialog::Rejected);
        type(d, "txt_NewPassword", "new-one");
        type(d, "txt_ConfirmPassword", "new-one");
        click(d, "cmd_OK");
        return d.result();
    });
    manager().ChangePasswordForm();
    EXPECT_EQ(messages().texts(),
              (QStringList{"Invalid Old Password... Please Try Again...",
                           "The New Password And Its Confirmation Do Not Match",
                           "Please Enter The New Password", "Password Changed Successfully"}));
    EXPECT_TRUE(login::PasswordMatchesStored("new-one", storedPassword(2)));
    EXPECT_FALSE(login::PasswordMatchesStored("old-one", storedPassword(2)));
    EXPECT_EQ(storedPassword(1), administrators) << "nobody else's password changes";

    manager().SetSession(&conn(), 0, "Test server");
    manager().ChangePasswordForm();
    EXPECT_EQ(script.shown("frm_ChangePassword"), 1) << "nobody logged in: no window";
}

// What the windows ask first, the stores refuse again: the own password changes only with the
// old one, and the administrator's first password is set once; a refusal leaves what is stored.
TEST_F(Login, AWrongOldPasswordChangesNothing) {
    addUser(2, "Alice", "alice", "old-one");
    actAs(2);
    const QString stored = storedPassword(2);
    EXPECT_FALSE(login::changeOwnPassword(conn(), 2, "wrong", "new-one"));
    EXPECT_FALSE(login::changeOwnPassword(conn(), 2, "", "new-one"));
    EXPECT_EQ(storedPassword(2), stored);
    EXPECT_TRUE(login::ownPasswordIs(conn(), 2, "old-one"));
    EXPECT_FALSE(login::ownPasswordIs(conn(), 2, "old-onE"));
}

TEST_F(Login, ASecondFirstPasswordChangesNothing) {
    if (testsupport::usingPostgres())
        GTEST_SKIP() << "on PostgreSQL the first password is the server wizard's (RoleGuards)";
    ASSERT_TRUE(login::storeFirstPassword(conn(), "first-one"));
    const QString first = storedPassword(1);
    EXPECT_TRUE(login::PasswordMatchesStored("first-one", first));
    EXPECT_FALSE(login::storeFirstPassword(conn(), "second-one"));
    EXPECT_EQ(storedPassword(1), first);
    EXPECT_EQ(login::checkLogin(conn(), "admin", "second-one").check, LoginCheck::Refused);
    EXPECT_EQ(login::checkLogin(conn(), "admin", "first-one").check, LoginCheck::Accepted);
}

// A password longer than the login box could be set but never typed at the login: every box
// takes the same length, and the store refuses a longer one.
TEST_F(Login, EveryPasswordBoxAndTheStoreTakeOneLength) {
    frm_UserLogin loginWindow(conn(), QString(), QString(), nullptr);
    frm_ChangePassword change(conn(), 1, frm_ChangePassword::Mode::Change);
    frm_ChangePassword first(conn(), 1, frm_ChangePassword::Mode::FirstPassword);
    frm_UsersManagement users(conn(), 1, nullptr);
    int boxes = 0;
    for (QWidget* w : std::initializer_list<QWidget*>{&loginWindow, &change, &first, &users})
        for (QLineEdit* box : w->findChildren<QLineEdit*>())
            if (box->echoMode() == QLineEdit::Password) {
                ++boxes;
                EXPECT_EQ(box->maxLength(), login::kPasswordLength)
                    << box->objectName().toStdString();
            }
    EXPECT_EQ(boxes, 9);

    addUser(2, "Alice", "alice", "");
    buildSmallMenuObjects();
    giveLetters(1, QString(12, QLatin1Char('Q')));
    actAs(1);
    const QString twenty(login::kPasswordLength, QLatin1Char('p'));
    EXPECT_FALSE(login::storePassword(conn(), 1, 2, twenty + QLatin1Char('p')));
    EXPECT_EQ(storedPassword(2), "");
    EXPECT_TRUE(login::storePassword(conn(), 1, 2, twenty));
    EXPECT_EQ(login::checkLogin(conn(), "alice", twenty).check, LoginCheck::Accepted);
}

// Where the workstations share one server role, the server keeps a verifier and a log-on answers
// its nonce with a proof: the proof answers that nonce with that password alone, the verifier
// checks it (as the server does, here with Qt's own digests) and matches the password alone, and
// what is no Argon2id setting of the program's makes no proof.
// A workstation whose server asks for the role's password, the clerk logging on through the
// login window, as the server sees them: the opening is the start-up's own exchanges with the
// password's, and the log-on three round trips more (the challenge; the answer, counted, then
// judged; the first use's rights), the first log-on of a database as every later one.
TEST_F(Login, ALogOnIsThreeRoundTripsAfterAnOpeningWithAPassword) {
    if (!testsupport::usingPostgres())
        GTEST_SKIP() << "SQLite opens a file: no server to ask";
    testsupport::OwnPostgresServer server;
    const std::unique_ptr<db::Connection> workstation = server.openFreshDatabase();
    testsupport::asOwner(*workstation, [](db::Connection& owner) {
        owner.execute(QStringLiteral("INSERT INTO Employees (EmployeeCode, EmployeeName, "
                                     "LoginName) VALUES (2, 'Alice', 'alice')"));
        owner.execute(
            QStringLiteral("INSERT INTO sec_Passwords (EmployeeCode, Password) VALUES (2, ?)"),
            {login::storedPasswordFor(owner, QStringLiteral("s3cret"))});
    });
    const QString secret = QStringLiteral("the role's own, not typed anywhere");
    server.askPasswords(secret);
    const QVector<menu::MenuItem> menu = logintest::smallMenu();
    for (const char* logOn : {"the database's first", "a later one"}) {
        SCOPED_TRACE(logOn);
        testsupport::LostConnectionProxy proxy(workstation->settings());
        db::Connection c;
        {
            const db::PasswordWhileConnecting password(secret);
            ASSERT_TRUE(c.open(proxy.settings())) << qPrintable(c.lastError());
        }
        EXPECT_EQ(c.roundTrips(), 3);
        EXPECT_EQ(proxy.turns(), 3);
        frm_UserLogin window(c, QStringLiteral("Hospital"), QStringLiteral("Server"), &menu);
        type(window, "txt_LoginName", "alice");
        type(window, "txt_Password", "s3cret");
        click(window, "cmd_OK");
        EXPECT_EQ(window.loggedInCode(), 2) << messages().lastText().toStdString();
        EXPECT_EQ(c.roundTrips(), 3 + 3);
        // The answer and its judgement are one exchange of two parts, each committed, and so are
        // the first use's rights and the save token's row made ahead for the clerk's first save;
        // on the test's local socket (no TCP to hold the writes) the second part of each may
        // reach the server after it answered the first, which the proxy then sees as a turn of
        // its own.
        EXPECT_GE(proxy.turns(), 3 + 3);
        EXPECT_LE(proxy.turns(), 3 + 3 + 2);
    }
    EXPECT_GT(workstation->scalar(QStringLiteral("SELECT COUNT(*) FROM sec_RightsObjects")).toInt(),
              0);
}

TEST(PasswordProof, AnswersItsNonceWithItsPasswordAloneAndTheVerifierChecksIt) {
    const QString verifier = login::PasswordVerifier("s3cret");
    const qsizetype cut = verifier.lastIndexOf(QLatin1Char('$')) + 1;
    const QString settings = verifier.left(cut);
    ASSERT_TRUE(settings.startsWith("$argon2id$v=19$m=")) << settings.toStdString();
    ASSERT_EQ(verifier.size() - cut, 44);
    EXPECT_TRUE(login::PasswordMatchesStored("s3cret", verifier));
    EXPECT_FALSE(login::PasswordMatchesStored("s3creT", verifier));
    EXPECT_FALSE(login::PasswordMatchesStored("s3cret", login::PasswordVerifier("other")));
    EXPECT_TRUE(login::PasswordMatchesStored("s3cret", login::HashPassword("s3cret")));

    const QByteArray storedKey = QByteArray::fromBase64(verifier.mid(cut).toLatin1());
    const auto answers = [&](const QString& proof, const QByteArray& nonce) {
        const QByteArray given = QByteArray::fromBase64(proof.toLatin1());
        const QByteArray signature =
            QMessageAuthenticationCode::hash(nonce, storedKey, QCryptographicHash::Sha256);
        if (given.size() != signature.size())
            return false;
        QByteArray clientKey(given.size(), '\0');
        for (qsizetype i = 0; i < given.size(); ++i)
            clientKey[i] = static_cast<char>(given[i] ^ signature[i]);
        return QCryptographicHash::hash(clientKey, QCryptographicHash::Sha256) == storedKey;
    };
    const QByteArray nonce = QByteArrayLiteral("a nonce of the server's, 32 byte");
    const QString proof = login::PasswordProof("s3cret", settings, nonce);
    EXPECT_TRUE(answers(proof, nonce));
    EXPECT_FALSE(answers(proof, QByteArrayLiteral("another nonce of the server's...")));
    EXPECT_FALSE(answers(login::PasswordProof("s3creT", settings, nonce), nonce));
    EXPECT_NE(login::PasswordProof("s3cret", settings, QByteArrayLiteral("another")), proof);
    EXPECT_FALSE(proof.contains(verifier.mid(cut)));

    const QString salt = settings.section(QLatin1Char('$'), 4, 4);
    for (const QString& bad : {QString(), verifier, settings.chopped(1),
                               QStringLiteral("$argon2i$v=19$m=8,t=1,p=1$%1$").arg(salt),
                               QStringLiteral("$argon2id$v=19$m=8,t=1,p=2$%1$").arg(salt),
                               QStringLiteral("$argon2id$v=19$m=1,t=1,p=1$%1$").arg(salt),
                               QStringLiteral("$argon2id$v=19$m=8,t=1,p=1$%1$").arg(salt.left(8))})
        EXPECT_EQ(login::PasswordProof("s3cret", bad, nonce), QString()) << bad.toStdString();
    EXPECT_EQ(login::PasswordProof("s3cret", settings, QByteArray()), QString());
}

} // namespace
