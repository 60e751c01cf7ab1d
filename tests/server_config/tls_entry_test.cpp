// A shared server over the network can be made safe: the connection entry takes the sslmode and a
// root certificate, the wizard's run connects with them and writes them in the entry, and
// verify-full connects to a server whose certificate the root vouches for and refuses, in words,
// one it does not.
#include "Certificates.h"
#include "OwnPostgresServer.h"
#include "ServerConfigFixture.h"

#include "platform/db/Connection.h"
#include "platform/login/ConnectionEntry.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

namespace {

using namespace server_config;

QString refusedWords(const QString& root) {
    return QStringLiteral("The server localhost was not connected to: its certificate could not "
                          "be verified against the root certificate %1 (sslmode verify-full).")
        .arg(root);
}

class TlsEntry : public testsupport::ServerConfigTest {};

TEST_F(TlsEntry, VerifyFullConnectsWithTheRightRootAndRefusesAWrongOneInWords) {
    if (!testsupport::usingPostgres())
        GTEST_SKIP() << "TLS is the PostgreSQL server's";
    const QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const testsupport::Certificates certificates = testsupport::makeCertificates(dir);
    ASSERT_FALSE(HasFatalFailure());
    testsupport::OwnPostgresServer server;
    const int port = server.listenWithTls(certificates.server, certificates.serverKey);

    db::ConnectionSettings s = server.settings();
    s.host = QStringLiteral("localhost");
    s.port = port;
    s.sslMode = QStringLiteral("verify-full");
    s.sslRootCert = certificates.root;
    {
        db::Connection c;
        ASSERT_TRUE(c.open(s)) << c.lastError().toStdString();
        EXPECT_TRUE(c.scalar(QStringLiteral("SELECT ssl FROM pg_stat_ssl WHERE pid = "
                                            "pg_backend_pid()"))
                        .toBool());
    }
    db::ConnectionSettings wrong = s;
    wrong.sslRootCert = certificates.otherRoot;
    db::Connection refused;
    EXPECT_FALSE(refused.open(wrong));
    EXPECT_TRUE(refused.lastError().startsWith(refusedWords(certificates.otherRoot)))
        << refused.lastError().toStdString();
    // Over the network the server takes nobody without TLS; an sslmode libpq does not know is
    // refused before anything is sent.
    db::ConnectionSettings plain = s;
    plain.sslMode = QStringLiteral("disable");
    plain.sslRootCert.clear();
    EXPECT_FALSE(refused.open(plain));
    plain.sslMode = QStringLiteral("verify-everything");
    EXPECT_FALSE(refused.open(plain));
    EXPECT_EQ(refused.lastError(),
              QStringLiteral("The sslmode \"verify-everything\" is none of disable, allow, prefer, "
                             "require, verify-ca, verify-full."));

    // The wizard's run connects as the entry it writes will, and writes both in it.
    ServerChoice c;
    c.Engine = db::Engine::PostgreSQL;
    c.ServerName = QStringLiteral("localhost");
    c.Port = port;
    c.SslMode = QStringLiteral("verify-full");
    c.SslRootCert = certificates.root;
    c.BuiltInLogin = true;
    c.AdminRole = s.user;
    c.Role = s.user;
    c.ServerAlias = QStringLiteral("Over TLS");
    c.DBName = QStringLiteral("Not_Made");
    c.DBPath = work(QStringLiteral("db")) + QLatin1Char('/');
    c.BkPath = work(QStringLiteral("bk")) + QLatin1Char('/');
    c.DontRunDatabase = true;
    c.DontRunBackup = true;
    PreparationResult r = PrepareServer(c);
    ASSERT_TRUE(r.ok) << r.failedStep.toStdString() << ": " << r.reason.toStdString();
    const QVector<login::ConnectionEntry> entries = login::readConnectionEntries();
    ASSERT_EQ(entries.size(), 1);
    EXPECT_EQ(entries[0].SslMode, QStringLiteral("verify-full"));
    EXPECT_EQ(entries[0].SslRootCert, certificates.root);
    db::ConnectionSettings through = entries[0].connectionSettings();
    through.database = QStringLiteral("postgres");
    db::Connection entered;
    EXPECT_TRUE(entered.open(through)) << entered.lastError().toStdString();

    c.SslRootCert = certificates.otherRoot;
    c.JustEntry = true;
    r = PrepareServer(c);
    EXPECT_FALSE(r.ok);
    EXPECT_EQ(r.failedStep, QStringLiteral("Connecting to the server"));
    EXPECT_TRUE(r.reason.startsWith(refusedWords(certificates.otherRoot)))
        << r.reason.toStdString();
    c.SslRootCert = dir.filePath(QStringLiteral("missing.crt"));
    const auto problem = checkEntries(c);
    ASSERT_TRUE(problem);
    EXPECT_EQ(problem->entry, Entry::SslRootCert);
    EXPECT_EQ(problem->message, QStringLiteral("The root certificate %1 is not a file that can be "
                                               "read.")
                                    .arg(c.SslRootCert));
}

} // namespace
