// A shared server over the network can be made safe: the connection entry takes the sslmode and a
// root certificate, the wizard's run connects with them and writes them in the entry, and
// verify-full connects to a server whose certificate the root vouches for and refuses, in words,
// one it does not.
#include "OwnPostgresServer.h"
#include "ServerConfigFixture.h"

#include "platform/db/Connection.h"
#include "platform/login/ConnectionEntry.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

namespace {

using namespace server_config;

// A root certificate, another one, and a certificate for the server at localhost that the first
// signs, made with openssl in `dir`.
struct Certificates {
    QString root;
    QString otherRoot;
    QString server;
    QString serverKey;
};

void openssl(const QStringList& args, const QString& dir) {
    QProcess p;
    p.setWorkingDirectory(dir);
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral("openssl"), args);
    ASSERT_TRUE(p.waitForFinished(60000)) << "openssl (Debian package openssl) is not there";
    ASSERT_EQ(p.exitCode(), 0) << args.join(QLatin1Char(' ')).toStdString() << "\n"
                               << p.readAll().toStdString();
}

Certificates makeCertificates(const QTemporaryDir& dir) {
    const QStringList key{QStringLiteral("-newkey"), QStringLiteral("ec"),
                          QStringLiteral("-pkeyopt"),
                          QStringLiteral("ec_paramgen_curve:prime256v1"), QStringLiteral("-nodes")};
    for (const auto& [name, subject] :
         {std::pair{"root", "/CN=Medivane Test Root"}, std::pair{"other", "/CN=Another Root"}})
        openssl(
            QStringList{QStringLiteral("req"), QStringLiteral("-x509")} + key +
                QStringList{QStringLiteral("-keyout"), QLatin1String(name) + QStringLiteral(".key"),
                            QStringLiteral("-out"), QLatin1String(name) + QStringLiteral(".crt"),
                            QStringLiteral("-days"), QStringLiteral("2"), QStringLiteral("-subj"),
                            QLatin1String(subject)},
            dir.path());
    openssl(QStringList{QStringLiteral("req")} + key +
                QStringList{QStringLiteral("-keyout"), QStringLiteral("server.key"),
                            QStringLiteral("-out"), QStringLiteral("server.csr"),
                            QStringLiteral("-subj"), QStringLiteral("/CN=localhost")},
            dir.path());
    QFile extensions(dir.filePath(QStringLiteral("server.ext")));
    EXPECT_TRUE(extensions.open(QIODevice::WriteOnly));
    extensions.write("subjectAltName = DNS:localhost, IP:127.0.0.1\n");
    extensions.close();
    openssl({QStringLiteral("x509"), QStringLiteral("-req"), QStringLiteral("-in"),
             QStringLiteral("server.csr"), QStringLiteral("-CA"), QStringLiteral("root.crt"),
             QStringLiteral("-CAkey"), QStringLiteral("root.key"),
             QStringLiteral("-CAcreateserial"), QStringLiteral("-out"),
             QStringLiteral("server.crt"), QStringLiteral("-days"), QStringLiteral("2"),
             QStringLiteral("-extfile"), QStringLiteral("server.ext")},
            dir.path());
    return {dir.filePath(QStringLiteral("root.crt")), dir.filePath(QStringLiteral("other.crt")),
            dir.filePath(QStringLiteral("server.crt")), dir.filePath(QStringLiteral("server.key"))};
}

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
    const Certificates certificates = makeCertificates(dir);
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
