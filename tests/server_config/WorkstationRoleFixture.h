#pragma once

// The fixture of the tests of what a workstation that holds the workstations' role's password can
// see and do on a prepared PostgreSQL server: the server prepared by the wizard, the
// administrator holding every right and a clerk with rights on Users Management alone, and the
// server administrator's connection to look at what the role may not.
#include "ServerConfigFixture.h"

#include "platform/db/RecordSet.h"
#include "platform/db/Transaction.h"

#include <QFile>
#include <QList>
#include <QRegularExpression>
#include <QStringList>
#include <QTemporaryFile>

#include <libpq-fe.h>

#include <cstdio>
#include <functional>

namespace testsupport {

// The refusal of an owner's function as the window shows it; empty when the call went through.
inline QString refusalOfCall(const std::function<void()>& call) {
    try {
        call();
    } catch (const db::SaveRefused& e) {
        return e.title() + QStringLiteral(": ") + e.message();
    }
    return {};
}

// What a PostgreSQL connection sends while `run` runs, from libpq's trace: the statement texts
// (a simple query's text, an extended one's parsed text), which are what the server shows every
// session of the role as pg_stat_activity.query, and the values bound to them, which it does not.
struct Sent {
    QStringList texts;
    QStringList values;
};

template <typename Run> Sent traced(db::Connection& c, Run run) {
    auto* pg = static_cast<PGconn*>(c.nativeHandle());
    QTemporaryFile file;
    EXPECT_TRUE(pg && file.open());
    FILE* trace = std::fopen(QFile::encodeName(file.fileName()).constData(), "w");
    EXPECT_NE(trace, nullptr);
    PQtrace(pg, trace);
    PQsetTraceFlags(pg, PQTRACE_SUPPRESS_TIMESTAMPS);
    run();
    PQuntrace(pg);
    std::fclose(trace);
    static const QRegularExpression quoted(QStringLiteral("'([^']*)'|\"([^\"]*)\""));
    Sent sent;
    for (const QByteArray& line : file.readAll().split('\n')) {
        const QList<QByteArray> fields = line.split('\t');
        if (fields.size() < 4 || fields[0] != "F")
            continue;
        const QString rest = QString::fromUtf8(fields.mid(3).join('\t'));
        if (fields[2] == "Query" || fields[2] == "Parse")
            sent.texts << rest;
        else if (fields[2] == "Bind")
            for (auto it = quoted.globalMatch(rest); it.hasNext();)
                sent.values << it.next().captured(1);
    }
    return sent;
}

// A value shaped as a proof or a stored key (32 bytes in padded base64).
inline const QRegularExpression& keyShaped() {
    static const QRegularExpression shape(QStringLiteral("[A-Za-z0-9+/]{43}="));
    return shape;
}

class WorkstationRole : public ServerConfigTest {
protected:
    // A prepared server, the administrator holding every right and a clerk who may add and edit
    // accounts in Users Management, with the password "clerk-pw"; `su` the server administrator's
    // connection to the database.
    void prepareWithClerk() {
        server_config::ServerChoice& c = choice_;
        c = freshChoice();
        c.OwnerPassword = QStringLiteral("owner's pass");
        c.RolePassword = QStringLiteral("role's pass");
        c.AdminPassword = QStringLiteral("admin-pw");
        const server_config::PreparationResult r = server_config::PrepareServer(c);
        ASSERT_TRUE(r.ok) << r.failedStep.toStdString() << ": " << r.reason.toStdString();
        db::ConnectionSettings server =
            db::ConnectionSettings::fromPostgresText(qEnvironmentVariable("HOSPITAL_TEST_PG"));
        server.database = c.DBName;
        ASSERT_TRUE(su_.open(server)) << su_.lastError().toStdString();
        ASSERT_FALSE(addUsersClerk(su_).isEmpty());
        su_.execute(QStringLiteral("INSERT INTO Employees (EmployeeCode, EmployeeName) "
                                   "VALUES (9, 'Nurse')"));
    }
    QString stored(qint64 code) {
        return su_
            .scalar(QStringLiteral("SELECT Password FROM sec_Passwords WHERE EmployeeCode = ?"),
                    {code})
            .toString();
    }
    QStringList tokens(qint64 code) {
        QStringList out;
        db::RecordSet rs = su_.query(
            QStringLiteral("SELECT Token FROM sec_Sessions WHERE EmployeeCode = ?"), {code});
        for (rs.moveFirst(); !rs.eof(); rs.moveNext())
            out << rs.text(QStringLiteral("Token"));
        return out;
    }
    static qint64 pid(db::Connection& c) {
        return c.scalar(QStringLiteral("SELECT pg_backend_pid()")).toLongLong();
    }
    db::Connection su_;
    // The wizard's choice the server was prepared with.
    server_config::ServerChoice choice_;
};

} // namespace testsupport
