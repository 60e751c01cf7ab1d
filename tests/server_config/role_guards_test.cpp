// What a clerk who holds the workstations' role's password and has psql can no longer turn against
// the hospital: the settings change only through Application Configuration, for a user with EDIT
// on it; the administrator's first password is set by whoever prepares the server, never by a
// session of the role; wrong passwords make the next log-ons of the name wait, the right one
// still logs on after the wait; a log-on's token acts only with its program's secret, which
// answers once, and not once its process has ended minutes ago; a save's token travels bound.
#include "Eventually.h"
#include "Keyboard.h"
#include "WorkstationRoleFixture.h"

#include "platform/db/BackupIdentity.h"
#include "platform/db/RecordSet.h"
#include "platform/db/Transaction.h"
#include "platform/login/LoginManager.h"
#include "platform/login/Password.h"
#include "platform/login/Rights.h"
#include "platform/login/UserAccounts.h"
#include "platform/login/frm_UserLogin.h"
#include "platform/menu/MenuItems.h"
#include "setup/frm_ApplicationConfiguration.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTest>
#include <QThread>

namespace {

using testsupport::refusalOfCall;
using testsupport::traced;
using testsupport::WorkstationRole;

class RoleGuards : public WorkstationRole {
protected:
    void SetUp() override {
        WorkstationRole::SetUp();
        if (!testsupport::usingPostgres())
            GTEST_SKIP() << "the workstations' role is PostgreSQL's";
        prepareWithClerk();
        ws_ = openThroughEntry();
        ASSERT_TRUE(ws_);
    }
    void TearDown() override {
        login::LoginManager::instance().SetSession(nullptr, 0, QString());
        db::gConnection = &conn();
        ws_.reset();
        WorkstationRole::TearDown();
    }
    // The clerk's rights letter for `menuKey` set to `letter`, as Users Management would.
    void giveClerk(const QString& menuKey, QChar letter) {
        QString letters = login::readRightsLetters(su_, 2);
        for (const login::RightsObject& o : login::readRightsObjects(su_))
            if (o.MenuName == menuKey)
                letters[o.ObjectId - 1] = letter;
        login::writeRightsLetters(su_, 2, letters);
    }
    // A log-on through the login window on `c`, typed as a user types: the code it logged in, 0
    // when it refused (the refusal among the messages).
    qint64 logOnThroughWindow(db::Connection& c, const QString& name, const QString& password) {
        frm_UserLogin window(c, QStringLiteral("Medivane"), QStringLiteral("test"),
                             &menu::mainMenuItems());
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
        window.txt_LoginName->setFocus();
        testsupport::keyClicks(window.txt_LoginName, name);
        window.txt_Password->setFocus();
        testsupport::keyClicks(window.txt_Password, password);
        QTest::mouseClick(window.cmd_OK, Qt::LeftButton);
        return window.loggedInCode();
    }
    int failures(qint64 code) {
        return su_
            .scalar(QStringLiteral("SELECT Failures FROM sec_LogOnFailures WHERE EmployeeCode = ?"),
                    {code}, 0)
            .toInt();
    }
    std::unique_ptr<db::Connection> ws_;
};

// The settings row steers every workstation: the role cannot delete it, renew it or write a
// column of it; Application Configuration writes it through the owner's function for a logged-on
// user whose rights on the window hold EDIT, and refuses one without in words.
TEST_F(RoleGuards, TheSettingsChangeThroughTheWindowForAUserWithTheRightAlone) {
    su_.execute(QStringLiteral(
        "INSERT INTO Accounts (AccountNo, AccountTitle, AccountType, AccountNature, "
        "ParentAccount, AccountLevel) VALUES (110002, 'Petty Cash', 'ASSESTS', 'Detail', 110000, "
        "2)"));
    const QString identity = db::databaseIdentity(*ws_);
    for (const char* refused :
         {"DELETE FROM gen_AppConfig", "UPDATE gen_AppConfig SET Cash = 110002",
          "UPDATE gen_AppConfig SET DatabaseIdentity = 'another'",
          "WITH d AS (DELETE FROM gen_AppConfig RETURNING *) INSERT INTO gen_AppConfig (Cash) "
          "SELECT Cash FROM d"}) {
        SCOPED_TRACE(refused);
        EXPECT_THROW(ws_->execute(QLatin1String(refused)), db::DbError);
    }
    // Nobody logged on: the owner's function acts for nobody, whoever the call names.
    EXPECT_EQ(
        refusalOfCall([&] {
            login::callOwnerFunction(
                *ws_,
                QStringLiteral("SELECT gen_SaveAppConfig(1, CAST(? AS JSONB), CAST(? AS JSONB))"),
                {QStringLiteral("{\"Cash\": 110001}"), QStringLiteral("{\"Cash\": 110002}")});
        }),
        QStringLiteral("Application Configuration: You Have No Rights To Change The "
                       "Application Configuration."));

    ASSERT_EQ(login::checkLogin(*ws_, QStringLiteral("clerk"), QStringLiteral("clerk-pw")).userCode,
              2);
    db::gConnection = ws_.get();
    login::LoginManager::instance().SetSession(ws_.get(), 2, QStringLiteral("test"));
    const auto applyCash = [&](const QString& account) {
        messages().clear();
        frm_ApplicationConfiguration window;
        window.show();
        EXPECT_TRUE(QTest::qWaitForWindowExposed(&window));
        window.txt_CashAccount->setText(account);
        QTest::mouseClick(window.cmd_Apply, Qt::LeftButton);
        return messages().texts().join(QLatin1Char('|')).toStdString();
    };
    const auto storedCash = [&] {
        return su_.scalar(QStringLiteral("SELECT Cash FROM gen_AppConfig")).toInt();
    };
    EXPECT_EQ(applyCash(QStringLiteral("110002")),
              "You Have No Rights To Change The Application Configuration.");
    EXPECT_EQ(storedCash(), 110001);

    giveClerk(QStringLiteral("mnuUtilApplications"), QLatin1Char('F')); // ALLOWED, ADD NEW, EDIT
    EXPECT_EQ(applyCash(QStringLiteral("110002")), "");
    EXPECT_EQ(storedCash(), 110002);
    EXPECT_EQ(su_.scalar(QStringLiteral("SELECT COUNT(*) FROM gen_AppConfig")).toInt(), 1);
    EXPECT_EQ(db::databaseIdentity(*ws_), identity);
    // The database's identity is no setting, whoever calls.
    EXPECT_EQ(
        refusalOfCall([&] {
            login::callOwnerFunction(
                *ws_,
                QStringLiteral("SELECT gen_SaveAppConfig(2, CAST(? AS JSONB), CAST(? AS JSONB))"),
                {QStringLiteral("{\"DatabaseIdentity\": null}"),
                 QStringLiteral("{\"DatabaseIdentity\": \"another\"}")});
        }),
        QStringLiteral("Application Configuration: The Settings Hold No Column "
                       "databaseidentity That May Be Changed."));
    EXPECT_EQ(db::databaseIdentity(*ws_), identity);
}

// The administrator's first password is whoever prepares the server's to set: a session of the
// role that meets an administrator without one is told so in words, and cannot set it.
TEST_F(RoleGuards, TheFirstPasswordIsNeverSetByASessionOfTheRole) {
    su_.execute(QStringLiteral("DELETE FROM sec_Passwords WHERE EmployeeCode = 1"));
    const QString words =
        QStringLiteral("Login Information: The Administrator Has No Password Yet. It Is Set By "
                       "Whoever Prepares The Server, With The Server Wizard (Zerv_Server_Config).");
    EXPECT_EQ(refusalOfCall([&] {
                  login::checkLogin(*ws_, QStringLiteral("admin"), QStringLiteral("mine"));
              }),
              words);
    EXPECT_EQ(
        refusalOfCall([&] { login::storeFirstPassword(*ws_, QStringLiteral("the clerk's own")); }),
        words);
    EXPECT_THROW(ws_->scalar(QStringLiteral("SELECT sec_SetFirstPassword(?, NULL)"),
                             {login::PasswordVerifier(QStringLiteral("the clerk's own"))}),
                 db::DbError);
    EXPECT_EQ(
        su_.scalar(QStringLiteral("SELECT COUNT(*) FROM sec_Passwords WHERE EmployeeCode = 1"))
            .toInt(),
        0);
    messages().clear();
    EXPECT_EQ(logOnThroughWindow(*ws_, QStringLiteral("admin"), QStringLiteral("mine")), 0);
    EXPECT_EQ(messages().texts().join(QLatin1Char('|')), words.section(QStringLiteral(": "), 1));
}

// Wrong passwords are counted by the server for the name's user: after three the next log-on of
// the name waits a second, after each further one twice as long, and the login window says so;
// once the wait is over the right password logs on and the count ends. No answer is judged where
// its count could be rolled back, and the wait is bounded, so the administrator is never locked
// out for good.
TEST_F(RoleGuards, WrongPasswordsMakeTheNextLogOnWaitAndTheRightOneWorksAfterTheWait) {
    // Another workstation of the role asks its challenge before the wait begins.
    auto other = openThroughEntry();
    ASSERT_TRUE(other);
    const auto proofFor = [&](const QString& password) {
        const QStringList parts =
            other->scalar(QStringLiteral("SELECT sec_LogOnChallenge('clerk')"))
                .toString()
                .split(QLatin1Char(' '));
        EXPECT_EQ(parts.size(), 2);
        return login::PasswordProof(password, parts.value(0),
                                    QByteArray::fromBase64(parts.value(1).toLatin1()));
    };
    const QString early = proofFor(QStringLiteral("guess"));
    for (int i = 1; i <= 3; ++i) {
        EXPECT_EQ(
            login::checkLogin(*ws_, QStringLiteral("clerk"), QStringLiteral("guess")).userCode, 0);
        EXPECT_EQ(failures(2), i);
    }
    messages().clear();
    EXPECT_EQ(logOnThroughWindow(*ws_, QStringLiteral("Clerk "), QStringLiteral("clerk-pw")), 0)
        << "the right password too waits";
    EXPECT_EQ(messages().texts().join(QLatin1Char('|')),
              QStringLiteral("Too Many Wrong Passwords Were Given For This Login Name At This "
                             "Workstation. Please Wait "
                             "1 Second Before You Try Again."));
    EXPECT_THROW(
        other->execute(QStringLiteral("SELECT sec_LogOnAttempt('clerk', ?, NULL)"), {early}),
        db::DbError);
    EXPECT_EQ(failures(2), 3);

    // After the wait a wrong one makes the next wait twice as long.
    QThread::msleep(1100);
    EXPECT_EQ(login::checkLogin(*ws_, QStringLiteral("clerk"), QStringLiteral("guess")).userCode,
              0);
    EXPECT_EQ(failures(2), 4);
    EXPECT_EQ(refusalOfCall([&] {
                  login::checkLogin(*ws_, QStringLiteral("clerk"), QStringLiteral("clerk-pw"));
              }),
              QStringLiteral(
                  "Login Information: Too Many Wrong Passwords Were Given For This "
                  "Login Name At This Workstation. Please Wait 2 Seconds Before You Try Again."));
    EXPECT_EVENTUALLY(
        logOnThroughWindow(*ws_, QStringLiteral("clerk"), QStringLiteral("clerk-pw")) == 2);
    EXPECT_EQ(failures(2), 0);

    // An answer counted and judged in one transaction, then rolled back, tells nothing: the
    // verdict waits for the count to be committed.
    const QString proof = proofFor(QStringLiteral("clerk-pw"));
    {
        db::Transaction tx(*other);
        other->execute(QStringLiteral("SELECT sec_LogOnAttempt('clerk', ?, NULL)"), {proof});
        EXPECT_EQ(other->scalar(QStringLiteral("SELECT sec_LogOnVerdict()")).toInt(), 0);
    }
    EXPECT_EQ(failures(2), 0);

    // However many wrong answers came, the wait is five minutes at most from the last one.
    su_.execute(QStringLiteral("INSERT INTO sec_LogOnFailures (EmployeeCode, Workstation, "
                               "Failures, LastFailedAt) VALUES (2, 'local', 60, clock_timestamp()) "
                               "ON CONFLICT (EmployeeCode, Workstation) DO UPDATE SET Failures = "
                               "60, LastFailedAt = clock_timestamp()"));
    EXPECT_EQ(refusalOfCall([&] {
                  login::checkLogin(*ws_, QStringLiteral("clerk"), QStringLiteral("clerk-pw"));
              }),
              QStringLiteral(
                  "Login Information: Too Many Wrong Passwords Were Given For This "
                  "Login Name At This Workstation. Please Wait 300 Seconds Before You Try Again."));
    su_.execute(QStringLiteral("UPDATE sec_LogOnFailures SET LastFailedAt = clock_timestamp() - "
                               "INTERVAL '301 seconds' WHERE EmployeeCode = 2"));
    EXPECT_EQ(login::checkLogin(*ws_, QStringLiteral("clerk"), QStringLiteral("clerk-pw")).userCode,
              2);

    // The administrator's way in on the server: the wizard's run forgets every count.
    su_.execute(
        QStringLiteral("INSERT INTO sec_LogOnFailures (EmployeeCode, Workstation, "
                       "Failures, LastFailedAt) VALUES (1, 'local', 60, clock_timestamp())"));
    server_config::ServerChoice forget = choice_;
    forget.DontRunDatabase = true;
    forget.DontRunBackup = true;
    forget.DontRunEntry = true;
    forget.AdminPassword.clear();
    forget.ForgetWrongPasswords = true;
    const server_config::PreparationResult r = server_config::PrepareServer(forget);
    ASSERT_TRUE(r.ok) << r.failedStep.toStdString() << ": " << r.reason.toStdString();
    EXPECT_EQ(su_.scalar(QStringLiteral("SELECT COUNT(*) FROM sec_LogOnFailures")).toInt(), 0);
    EXPECT_EQ(login::checkLogin(*ws_, QStringLiteral("admin"), QStringLiteral("admin-pw")).userCode,
              1);
}

// A log-on's token acts only with the secret its program holds: a lost connection is taken up by
// the same program (each resume answering its secret once and handing over the next one's
// digest), never by another session that learnt the token or an earlier secret, and not at all
// once the log-on's process ended minutes ago.
TEST_F(RoleGuards, ALostLogOnIsTakenUpByItsOwnProgramAloneAndNotMinutesAfterItsProcessEnded) {
    ASSERT_EQ(login::checkLogin(*ws_, QStringLiteral("clerk"), QStringLiteral("clerk-pw")).userCode,
              2);
    const QString token = tokens(2).value(0);
    ASSERT_FALSE(token.isEmpty());
    auto other = openThroughEntry();
    ASSERT_TRUE(other);
    const auto endProcessOf = [&](db::Connection& c) {
        const qint64 lost = pid(c);
        other->execute(QStringLiteral("SELECT pg_terminate_backend(?)"), {lost});
        EXPECT_EVENTUALLY(other
                              ->scalar(QStringLiteral("SELECT COUNT(*) FROM pg_stat_activity "
                                                      "WHERE pid = ?"),
                                       {lost})
                              .toInt() == 0);
    };
    const auto actsAsClerk = [](db::Connection& c) {
        return refusalOfCall([&] { login::storePassword(c, 2, 9, QStringLiteral("nurse-pw")); })
            .isEmpty();
    };

    // The program takes its log-on up after each loss, handing over the digest of a new secret
    // each time: the one it answered with answers no more.
    const auto digest = [&] {
        return su_
            .scalar(QStringLiteral("SELECT encode(ResumeDigest, 'hex') FROM sec_Sessions WHERE "
                                   "Token = ?"),
                    {token})
            .toString();
    };
    QStringList digests{digest()};
    for (int loss = 1; loss <= 2; ++loss) {
        SCOPED_TRACE(loss);
        endProcessOf(*ws_);
        EXPECT_THROW(ws_->scalar(QStringLiteral("SELECT 1")), db::DbError);
        EXPECT_TRUE(actsAsClerk(*ws_));
        EXPECT_EQ(tokens(2), QStringList{token});
        EXPECT_EQ(su_.scalar(QStringLiteral("SELECT ProcessID FROM sec_Sessions WHERE Token = ?"),
                             {token})
                      .toLongLong(),
                  pid(*ws_));
        EXPECT_FALSE(digests.contains(digest()));
        digests << digest();
    }
    EXPECT_EQ(digests.first().size(), 64);

    // Another session with the token, a secret of its own or none: nobody.
    for (const QString& secret : {QString(64, QLatin1Char('0')), QString()}) {
        EXPECT_FALSE(other
                         ->scalar(QStringLiteral("SELECT sec_Resume(?, ?, ?)"),
                                  {token, secret, QString(64, QLatin1Char('1'))})
                         .toBool());
    }
    other->execute(QStringLiteral("SELECT set_config('medivane.session', ?, false)"), {token});
    EXPECT_FALSE(actsAsClerk(*other));
    // Nor does a later server process given the number of the log-on's own (the server hands
    // the numbers of ended processes out again): the log-on's process key is not its own.
    su_.execute(QStringLiteral("UPDATE sec_Sessions SET ProcessID = ? WHERE Token = ?"),
                {pid(*other), token});
    EXPECT_FALSE(actsAsClerk(*other));
    su_.execute(QStringLiteral("UPDATE sec_Sessions SET ProcessID = ? WHERE Token = ?"),
                {pid(*ws_), token});
    EXPECT_TRUE(actsAsClerk(*ws_));

    // The log-on's program was last seen alive more than five minutes ago and nobody has logged
    // on since: its resume itself finds the process ended, and the new session acts for nobody
    // (four minutes ago it would still take it up).
    for (const int minutes : {4, 6}) {
        SCOPED_TRACE(minutes);
        const qint64 before = pid(*ws_);
        endProcessOf(*ws_);
        EXPECT_THROW(ws_->scalar(QStringLiteral("SELECT 1")), db::DbError);
        su_.execute(QStringLiteral("UPDATE sec_Sessions SET SeenAt = clock_timestamp() - "
                                   "make_interval(mins => ?) WHERE Token = ?"),
                    {minutes, token});
        EXPECT_EQ(su_.scalar(QStringLiteral("SELECT COUNT(*) FROM sec_Sessions WHERE Token = ? "
                                            "AND EndedAt IS NULL"),
                             {token})
                      .toInt(),
                  1)
            << "nobody has looked at the log-on since its process ended";
        EXPECT_EQ(actsAsClerk(*ws_), minutes < 5);
        EXPECT_NE(pid(*ws_), before);
        EXPECT_EQ(tokens(2).isEmpty(), minutes > 5);
    }
}

// A save's token decides a COMMIT lost with its connection: it goes as a bound value, never in a
// statement's text, and its row is written by the save's own server process alone.
TEST_F(RoleGuards, ASavesTokenTravelsBoundAndItsRowIsItsProcesssOwn) {
    ASSERT_EQ(login::checkLogin(*ws_, QStringLiteral("admin"), QStringLiteral("admin-pw")).userCode,
              1);
    const testsupport::Sent sent = traced(*ws_, [&] {
        db::Transaction tx(*ws_, db::Transaction::Save);
        ws_->execute(QStringLiteral("INSERT INTO gen_RegionInfo (RegionTitle) VALUES ('East')"));
        tx.commit();
    });
    const QRegularExpression longNumber(QStringLiteral("[0-9]{12,}"));
    bool wroteToken = false;
    for (const QString& text : sent.texts) {
        EXPECT_FALSE(longNumber.match(text).hasMatch()) << text.toStdString();
        wroteToken = wroteToken || text.contains(QStringLiteral("sys_WriteSaveToken($1)"));
    }
    EXPECT_TRUE(wroteToken);
    const qint64 token =
        su_.scalar(QStringLiteral("SELECT Token FROM sys_SaveTokens WHERE ProcessID = ?"),
                   {pid(*ws_)})
            .toLongLong();
    EXPECT_TRUE(sent.values.contains(QString::number(token)));
    // Another session's own saves write its own row, never this one.
    auto other = openThroughEntry();
    ASSERT_TRUE(other);
    ASSERT_EQ(
        login::checkLogin(*other, QStringLiteral("admin"), QStringLiteral("admin-pw")).userCode, 1);
    {
        db::Transaction tx(*other, db::Transaction::Save);
        other->execute(QStringLiteral("INSERT INTO gen_RegionInfo (RegionTitle) VALUES ('West')"));
        tx.commit();
    }
    EXPECT_EQ(su_.scalar(QStringLiteral("SELECT Token FROM sys_SaveTokens WHERE ProcessID = ?"),
                         {pid(*ws_)})
                  .toLongLong(),
              token);
    EXPECT_EQ(su_.scalar(QStringLiteral("SELECT COUNT(*) FROM sys_SaveTokens")).toInt(), 2);
}

} // namespace
