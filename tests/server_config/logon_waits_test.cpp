// No one keeps another out: the wrong passwords of a login name are counted per workstation (the
// address the server sees it at), so a loop of wrong proofs at one workstation makes that
// workstation wait while the user's right log-on from his own goes through.
#include "Certificates.h"
#include "OwnPostgresServer.h"
#include "TestDatabase.h"

#include "platform/db/Connection.h"
#include "platform/db/RecordSet.h"
#include "platform/login/UserAccounts.h"

#include <QTemporaryDir>

namespace {

TEST(LogOnWaits, ALoopOfWrongPasswordsAtOneWorkstationSlowsThatWorkstationAlone) {
    if (!testsupport::usingPostgres())
        GTEST_SKIP() << "the server counts the wrong passwords on PostgreSQL";
    const QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const testsupport::Certificates certificates = testsupport::makeCertificates(dir);
    ASSERT_FALSE(HasFatalFailure());
    testsupport::OwnPostgresServer server;
    const int port = server.listenWithTls(certificates.server, certificates.serverKey);
    // The workstation of the server's own socket, logged on as the administrator with the tests'
    // password.
    std::unique_ptr<db::Connection> own = server.openFreshDatabase();
    // Another workstation, over the network.
    db::ConnectionSettings network = own->settings();
    network.host = QStringLiteral("localhost");
    network.port = port;
    network.sslMode = QStringLiteral("verify-full");
    network.sslRootCert = certificates.root;
    db::Connection other;
    ASSERT_TRUE(other.open(network)) << other.lastError().toStdString();

    const auto logOn = [](db::Connection& c, const QString& password) {
        try {
            return login::checkLogin(c, QStringLiteral("admin"), password).userCode ==
                           login::kAdministratorCode
                       ? QStringLiteral("logged on")
                       : QStringLiteral("refused");
        } catch (const db::SaveRefused& e) {
            return e.message();
        }
    };
    const QString waits = QStringLiteral("Too Many Wrong Passwords Were Given For This Login Name "
                                         "At This Workstation. Please Wait 1 Second Before You "
                                         "Try Again.");
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(logOn(other, QStringLiteral("guess")), QStringLiteral("refused"));
    EXPECT_EQ(logOn(other, QStringLiteral("guess")), waits);
    EXPECT_EQ(logOn(other, QStringLiteral("tests' password")), waits);
    // The administrator at his own workstation is not kept waiting, and his log-on ends no count
    // but his own workstation's.
    EXPECT_EQ(logOn(*own, QStringLiteral("tests' password")), QStringLiteral("logged on"));
    const auto counts = [&] {
        db::RecordSet rs = testsupport::setUpConnection(*own).query(
            QStringLiteral("SELECT string_agg(Workstation || '=' || Failures, ' ' ORDER BY "
                           "Workstation) AS Counted "
                           "FROM sec_LogOnFailures"));
        return rs.text(QStringLiteral("Counted"));
    };
    EXPECT_EQ(counts(), QStringLiteral("127.0.0.1=3"));
    EXPECT_EQ(logOn(other, QStringLiteral("tests' password")), waits);
    testsupport::closeSetUpConnections();
}

} // namespace
