/*
 * Makes throwaway TLS material for a test by running the openssl command in a temporary folder.
 * Two self-signed roots come first, then a key and request for the server, and the first root
 * signs that request last, since signing reads files the earlier commands wrote. The second root
 * signs nothing here, so it can stand for a root that doesn't match the server. What the caller
 * gets is file paths, good only while the temporary folder exists.
 */
#pragma once

// Certificates for a test's own PostgreSQL server that listens with TLS (OwnPostgresServer::
// listenWithTls), made with openssl.
#include <QFile>
#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <utility>

namespace testsupport {

// A root certificate, another one, and a certificate for the server at localhost that the first
// signs, made with openssl in `dir`.
struct Certificates {
    QString root;
    QString otherRoot;
    QString server;
    QString serverKey;
};

// Returns void because gtest's ASSERT macros need it. A failed assertion leaves only this
// function, so the caller carries on with its next command.
inline void openssl(const QStringList& args, const QString& dir) {
    QProcess p;
    p.setWorkingDirectory(dir);
    // openssl explains its errors on stderr; merging the channels puts them in the readAll() of
    // the failure message below.
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(QStringLiteral("openssl"), args);
    ASSERT_TRUE(p.waitForFinished(60000)) << "openssl (Debian package openssl) is not there";
    ASSERT_EQ(p.exitCode(), 0) << args.join(QLatin1Char(' ')).toStdString() << "\n"
                               << p.readAll().toStdString();
}

inline Certificates makeCertificates(const QTemporaryDir& dir) {
    // -nodes leaves the private key unencrypted, so no command stops to ask for a passphrase.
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
    // Without -x509 this yields a signing request instead of a self-signed certificate.
    openssl(QStringList{QStringLiteral("req")} + key +
                QStringList{QStringLiteral("-keyout"), QStringLiteral("server.key"),
                            QStringLiteral("-out"), QStringLiteral("server.csr"),
                            QStringLiteral("-subj"), QStringLiteral("/CN=localhost")},
            dir.path());
    // The names a client checks are passed in a file at signing. It must be closed first, so that
    // the text is on disk when openssl reads it.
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

} // namespace testsupport
