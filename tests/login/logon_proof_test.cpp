// The server's log-on by proof, as the workstations' role meets it: a proof answers the challenge
// it was made for once, within that challenge's minute, and for the employee it was given for;
// the program's log-off ends the server session's log-on. PostgreSQL (SQLite keeps no log-on).
#include "LoginTestSupport.h"

#include "platform/login/Password.h"
#include "platform/login/UserAccounts.h"

#include <QByteArray>

namespace {

using logintest::manager;

class LogOnProof : public logintest::LoginTest {
protected:
    void SetUp() override {
        LoginTest::SetUp();
        if (HasFatalFailure())
            return;
        if (!testsupport::usingPostgres())
            GTEST_SKIP() << "the log-on by proof is the server's";
        addUser(2, QStringLiteral("Alice"), QStringLiteral("alice"), QStringLiteral("s3cret"));
        addUser(3, QStringLiteral("Bilal"), QStringLiteral("bilal"), QStringLiteral("other"));
    }
    // This server session's challenge for `name`, answered with the proof of `password`.
    QString proofFor(const QString& name, const QString& password) {
        const QStringList challenge =
            conn()
                .scalar(QStringLiteral("SELECT sec_LogOnChallenge(?)"), {name})
                .toString()
                .split(QLatin1Char(' '));
        EXPECT_EQ(challenge.size(), 2);
        return challenge.size() == 2
                   ? login::PasswordProof(password, challenge.at(0),
                                          QByteArray::fromBase64(challenge.at(1).toLatin1()))
                   : QString();
    }
    // The answer `proof` for `name`, committed, then the server's verdict on it, as the
    // program's log-on sends them: the employee logged on, 0 for nobody.
    qint64 logOn(const QString& name, const QString& proof) {
        conn().scalar(QStringLiteral("SELECT sec_LogOnAttempt(?, ?, ?)"),
                      {name, proof, QString(64, QLatin1Char('0'))});
        return conn().scalar(QStringLiteral("SELECT sec_LogOnVerdict()"), {}, 0).toLongLong();
    }
    qint64 process() {
        return conn().scalar(QStringLiteral("SELECT pg_backend_pid()")).toLongLong();
    }
    // The employee this server session acts for, 0 for nobody (the sessions are the owner's to
    // read).
    qint64 loggedOn() {
        return owner()
            .scalar(QStringLiteral("SELECT COALESCE(MAX(EmployeeCode), 0) FROM sec_Sessions "
                                   "WHERE ProcessID = ?"),
                    {process()})
            .toLongLong();
    }
    // The session's log-on ended, as the program's log-off ends it.
    void endLogOn() { conn().execute(QStringLiteral("SELECT sec_LogOff()")); }
    // This session's challenge made `seconds` older (the challenges are the owner's to write).
    void ageChallenge(int seconds) {
        owner().execute(QStringLiteral("UPDATE sec_Challenges SET IssuedAt = IssuedAt - "
                                       "CAST(? AS INTEGER) * INTERVAL '1 second' WHERE ProcessID "
                                       "= ?"),
                        {seconds, process()});
    }
};

TEST_F(LogOnProof, AProofLogsOnOnceWithinItsMinuteAndForItsOwnEmployee) {
    // Answered twice: the second answer finds its challenge used up.
    const QString proof = proofFor(QStringLiteral("alice"), QStringLiteral("s3cret"));
    EXPECT_EQ(logOn(QStringLiteral("alice"), proof), 2);
    EXPECT_EQ(loggedOn(), 2);
    EXPECT_EQ(logOn(QStringLiteral("alice"), proof), 0);
    endLogOn();
    EXPECT_EQ(loggedOn(), 0);

    // A challenge answered within its minute logs on; one a minute old, nobody.
    for (const auto& [seconds, code] : {std::pair{50, 2LL}, std::pair{61, 0LL}}) {
        SCOPED_TRACE(seconds);
        const QString timely = proofFor(QStringLiteral("alice"), QStringLiteral("s3cret"));
        ageChallenge(seconds);
        EXPECT_EQ(logOn(QStringLiteral("alice"), timely), code);
        EXPECT_EQ(loggedOn(), code);
        endLogOn();
    }

    // Bilal's verifier made Alice's (the same password and salt): the proof of Alice's challenge
    // still logs nobody on as Bilal.
    owner().execute(QStringLiteral("UPDATE sec_Passwords SET Password = (SELECT Password FROM "
                                   "sec_Passwords WHERE EmployeeCode = 2) WHERE EmployeeCode = 3"));
    const QString alices = proofFor(QStringLiteral("alice"), QStringLiteral("s3cret"));
    EXPECT_EQ(logOn(QStringLiteral("bilal"), alices), 0);
    EXPECT_EQ(loggedOn(), 0);
    EXPECT_EQ(login::checkLogin(conn(), QStringLiteral("bilal"), QStringLiteral("s3cret")).userCode,
              3)
        << "his own challenge with that password logs him on";
}

// The program's log-off (the login window in its re-login mode, here given up) ends the server
// session's log-on: the session acts for nobody until the next log-on.
TEST_F(LogOnProof, LogOffEndsTheServerSessionsLogOn) {
    ASSERT_EQ(login::checkLogin(conn(), QStringLiteral("alice"), QStringLiteral("s3cret")).userCode,
              2);
    manager().SetSession(&conn(), 2, QStringLiteral("Test server"));
    ASSERT_EQ(loggedOn(), 2);
    manager().ReLoginMode = true;
    logintest::ModalScript script;
    script.on(QStringLiteral("frm_UserLogin"), [](QDialog& d) {
        logintest::click(d, QStringLiteral("cmd_Cancel"));
        return d.result();
    });
    manager().LoginForm();
    EXPECT_TRUE(manager().LoginCancelled());
    EXPECT_EQ(loggedOn(), 0);
    EXPECT_EQ(conn()
                  .scalar(QStringLiteral("SELECT current_setting('medivane.session', true)"))
                  .toString(),
              QString());
}

} // namespace
