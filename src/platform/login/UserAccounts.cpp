#include "platform/login/UserAccounts.h"

#include "platform/db/Connection.h"
#include "platform/db/RawRows.h"
#include "platform/db/RecordSet.h"
#include "platform/db/Transaction.h"
#include "platform/login/Password.h"
#include "platform/login/Rights.h"
#include "platform/login/RightsObjects.h"

#include <QCryptographicHash>
#include <QList>
#include <QRandomGenerator>

#include <memory>

namespace login {

namespace {

bool onServer(const db::Connection& connection) {
    return connection.engine() == db::Engine::PostgreSQL;
}

// A refusal raised by an owner's function: its message is the first line of the server's text,
// the window's title its detail.
db::SaveRefused refusalOf(const db::DbError& e) {
    QString message;
    QString title;
    for (const QString& line : e.message().split(QLatin1Char('\n'))) {
        const QString text = line.trimmed();
        if (message.isEmpty() && text.startsWith(QLatin1String("ERROR:")))
            message = text.mid(6).trimmed();
        else if (title.isEmpty() && text.startsWith(QLatin1String("DETAIL:")))
            title = text.mid(7).trimmed();
    }
    return db::SaveRefused(message.isEmpty() ? e.message() : message, title, true);
}

// A refusal of an owner's function as the window shows it; any other failure as it was.
[[noreturn]] void rethrowOwnerFailure(const db::DbError& e) {
    if (e.nativeCode() == QLatin1String("MV001"))
        throw refusalOf(e);
    throw e;
}

// Calls of owner's functions whose values or results carry a secret (a proof, a verifier, a
// session's token or resume secret): the values go to the server as bound parameters of the
// extended protocol, never in the statement's text, which every session of the workstations' role
// can read (pg_stat_activity). The cells of each call's first row, none for a call that gave none;
// each call commits before the next runs, all in one round trip. A refusal of a function throws
// db::SaveRefused, once every call has run.
QList<QVariantList> callInTurnOutOfSight(db::Connection& connection,
                                         const QList<db::Statement>& calls) {
    if (!connection.inTransaction() && connection.connectionLost())
        connection.reopen();
    QList<QVariantList> cells(calls.size());
    try {
        db::readRawInTurn(connection, calls, [&cells](int call, const db::RawRow& row) {
            if (!cells[call].isEmpty())
                return;
            for (int i = 0; i < row.fieldCount(); ++i)
                cells[call] << row.value(i);
        });
    } catch (const db::DbError& e) {
        rethrowOwnerFailure(e);
    }
    return cells;
}

// One such call, inside the caller's transaction when one is open.
QVariantList callOutOfSight(db::Connection& connection, const QString& sql,
                            const QVariantList& params) {
    if (!connection.inTransaction() && connection.connectionLost())
        connection.reopen();
    QVariantList cells;
    try {
        db::readRaw(connection, db::Statement(sql, params), [&cells](const db::RawRow& row) {
            if (!cells.isEmpty())
                return;
            for (int i = 0; i < row.fieldCount(); ++i)
                cells << row.value(i);
        });
    } catch (const db::DbError& e) {
        rethrowOwnerFailure(e);
    }
    return cells;
}

// The proof of `password` for a challenge as the owner's functions give it: the stored
// verifier's cost and salt, a blank, the nonce in base64. Empty when it is no such challenge.
QString proofFor(const QVariant& challenge, const QString& password) {
    const QStringList parts = challenge.toString().split(QLatin1Char(' '));
    if (parts.size() != 2)
        return {};
    return PasswordProof(password, parts.at(0), QByteArray::fromBase64(parts.at(1).toLatin1()));
}

// A resume secret: 32 random bytes the program holds, of which the server keeps the SHA-256
// only; both go in hexadecimal.
QByteArray newResumeSecret() {
    QByteArray secret(32, Qt::Uninitialized);
    QRandomGenerator::system()->generate(secret.begin(), secret.end());
    return secret;
}

QString resumeDigest(const QByteArray& secret) {
    return QString::fromLatin1(
        QCryptographicHash::hash(secret, QCryptographicHash::Sha256).toHex());
}

// What the program holds to take its log-on up again: the token and the resume secrets the
// server may hold the digest of, the newest first (one, unless a resume was lost on its way and
// the server may have kept the next one's digest).
struct HeldLogOn {
    QString token;
    QList<QByteArray> secrets;
};

// The server session logged on by an owner's function: the connection takes it up again with its
// token and resume secret on the session opened after it was lost (each resume hands the server
// the digest of the next secret, so a secret answers once), tells the server every minute that
// its program still runs (a log-on whose program ended acts for nobody five minutes later), and
// ends it when it closes.
void keepLoggedOn(db::Connection& connection, const QString& token, const QByteArray& secret) {
    auto held = std::make_shared<HeldLogOn>(HeldLogOn{token, {secret}});
    connection.keepSession(
        [held](db::Connection& c) {
            const QByteArray next = newResumeSecret();
            for (const QByteArray& secret : QList<QByteArray>(held->secrets)) {
                bool resumed = false;
                try {
                    db::readRaw(c,
                                db::Statement(QStringLiteral("SELECT sec_Resume(?, ?, ?)"),
                                              {held->token, QString::fromLatin1(secret.toHex()),
                                               resumeDigest(next)}),
                                [&](const db::RawRow& row) { resumed = row.integer(0) != 0; });
                } catch (const db::DbError&) {
                    // Maybe taken up before the answer was lost: the next secret may be the one.
                    held->secrets.prepend(next);
                    held->secrets = held->secrets.mid(0, 3);
                    throw;
                }
                if (resumed) {
                    held->secrets = {next};
                    return;
                }
            }
        },
        db::Statement(QStringLiteral("SELECT sec_LogOff()")),
        db::Statement(QStringLiteral("SELECT sec_StillHere()")));
}

} // namespace

QString storedPasswordFor(const db::Connection& connection, const QString& password) {
    if (password.size() > kPasswordLength)
        return {};
    return onServer(connection) ? PasswordVerifier(password) : HashPassword(password);
}

void logOff(db::Connection& connection) {
    connection.releaseSession();
}

QVariant callOwnerFunction(db::Connection& connection, const QString& sql,
                           const QVariantList& params) {
    try {
        return connection.scalar(sql, params);
    } catch (const db::DbError& e) {
        rethrowOwnerFailure(e);
    }
}

LoginResult checkLogin(db::Connection& connection, const QString& loginName,
                       const QString& password) {
    const QString name = loginName.trimmed();
    if (name.isEmpty())
        return {};
    if (onServer(connection)) {
        // The server's challenge, answered with a proof that answers it alone. The answer is
        // counted (as a wrong one until it is found right) and committed before it is judged.
        const QVariant challenge =
            callOutOfSight(connection, QStringLiteral("SELECT sec_LogOnChallenge(?)"), {name})
                .value(0);
        if (challenge.isNull())
            return {};
        if (challenge.toString().isEmpty())
            return {LoginCheck::FirstPassword, kAdministratorCode};
        const QString proof = proofFor(challenge, password);
        if (proof.isEmpty())
            return {};
        const QByteArray secret = newResumeSecret();
        const QList<QVariantList> answered = callInTurnOutOfSight(
            connection,
            {db::Statement(QStringLiteral("SELECT sec_LogOnAttempt(?, ?, ?)"),
                           {name, proof, resumeDigest(secret)}),
             db::Statement(QStringLiteral("SELECT logged.code, current_setting('medivane.session', "
                                          "true) FROM sec_LogOnVerdict() AS logged(code)"))});
        const QVariantList& logged = answered.at(1);
        const qint64 code = logged.value(0).toLongLong();
        if (code <= 0)
            return {};
        keepLoggedOn(connection, logged.value(1).toString(), secret);
        return {LoginCheck::Accepted, code};
    }
    db::RecordSet rs = connection.query(
        QStringLiteral("SELECT e.EmployeeCode, p.Password, e.Discontinue FROM Employees e "
                       "LEFT JOIN sec_Passwords p ON p.EmployeeCode = e.EmployeeCode "
                       "WHERE e.LoginName = ?"),
        {name});
    // Login names are unique; a name that two employees hold logs nobody in. A discontinued
    // employee is no user any more.
    if (rs.recordCount() != 1 || rs.integer(QStringLiteral("Discontinue")) != 0)
        return {};
    const qint64 code = rs.integer(QStringLiteral("EmployeeCode"));
    const QString stored = rs.text(QStringLiteral("Password"));
    if (stored.isEmpty())
        return code == kAdministratorCode ? LoginResult{LoginCheck::FirstPassword, code}
                                          : LoginResult{};
    if (!PasswordMatchesStored(password, stored))
        return {};
    return {LoginCheck::Accepted, code};
}

bool storePassword(db::Connection& connection, qint64 actingUser, qint64 userCode,
                   const QString& password) {
    const QString hash = storedPasswordFor(connection, password);
    if (hash.isEmpty())
        return false;
    if (onServer(connection))
        return callOutOfSight(connection, QStringLiteral("SELECT sec_StorePassword(?, ?, ?)"),
                              {actingUser, userCode, hash})
            .value(0)
            .toBool();
    return connection.execute(
               QStringLiteral("INSERT INTO sec_Passwords (EmployeeCode, Password) SELECT ?, ? "
                              "WHERE EXISTS (SELECT 1 FROM Employees WHERE EmployeeCode = ?) "
                              "ON CONFLICT (EmployeeCode) DO UPDATE SET Password = "
                              "excluded.Password"),
               {userCode, hash, userCode}) > 0;
}

bool storeFirstPassword(db::Connection& connection, const QString& password) {
    const QString hash = storedPasswordFor(connection, password);
    if (hash.isEmpty())
        return false;
    if (onServer(connection)) {
        const QByteArray secret = newResumeSecret();
        const QVariantList set = callOutOfSight(
            connection,
            QStringLiteral("SELECT done.stored, current_setting('medivane.session', true) FROM "
                           "sec_SetFirstPassword(?, ?) AS done(stored)"),
            {hash, resumeDigest(secret)});
        if (!set.value(0).toBool())
            return false;
        keepLoggedOn(connection, set.value(1).toString(), secret);
        return true;
    }
    return connection.execute(
               QStringLiteral(
                   "INSERT INTO sec_Passwords (EmployeeCode, Password) SELECT ?, ? WHERE EXISTS "
                   "(SELECT 1 FROM Employees WHERE EmployeeCode = ? AND COALESCE(Discontinue, "
                   "0) = 0) ON CONFLICT (EmployeeCode) DO UPDATE SET Password = "
                   "excluded.Password WHERE sec_Passwords.Password = ''"),
               {kAdministratorCode, hash, kAdministratorCode}) > 0;
}

namespace {

// The proof of the user's own password for the challenge the server gives now (a proof answers
// one challenge only); empty when he has no password or it is no verifier.
QString ownPasswordProof(db::Connection& connection, qint64 userCode, const QString& password) {
    const QVariant challenge =
        callOutOfSight(connection, QStringLiteral("SELECT sec_OwnPasswordChallenge(?)"), {userCode})
            .value(0);
    return challenge.isNull() ? QString() : proofFor(challenge, password);
}

} // namespace

bool ownPasswordIs(db::Connection& connection, qint64 userCode, const QString& password) {
    if (onServer(connection)) {
        const QString proof = ownPasswordProof(connection, userCode, password);
        return !proof.isEmpty() &&
               callOutOfSight(connection, QStringLiteral("SELECT sec_OwnPasswordIs(?, ?)"),
                              {userCode, proof})
                   .value(0)
                   .toBool();
    }
    return PasswordMatchesStored(
        password,
        connection
            .scalar(QStringLiteral("SELECT Password FROM sec_Passwords WHERE EmployeeCode = ?"),
                    {userCode})
            .toString());
}

bool changeOwnPassword(db::Connection& connection, qint64 userCode, const QString& oldPassword,
                       const QString& newPassword) {
    const QString hash = storedPasswordFor(connection, newPassword);
    if (hash.isEmpty())
        return false;
    if (onServer(connection)) {
        const QString proof = ownPasswordProof(connection, userCode, oldPassword);
        return !proof.isEmpty() &&
               callOutOfSight(connection, QStringLiteral("SELECT sec_ChangeOwnPassword(?, ?, ?)"),
                              {userCode, proof, hash})
                   .value(0)
                   .toBool();
    }
    return ownPasswordIs(connection, userCode, oldPassword) &&
           connection.execute(
               QStringLiteral("UPDATE sec_Passwords SET Password = ? WHERE EmployeeCode = ?"),
               {hash, userCode}) > 0;
}

void storeLoginName(db::Connection& connection, qint64 actingUser, qint64 userCode,
                    const QString& loginName) {
    if (onServer(connection)) {
        callOwnerFunction(connection, QStringLiteral("SELECT sec_StoreLoginName(?, ?, ?)"),
                          {actingUser, userCode, loginName});
        return;
    }
    connection.execute(QStringLiteral("UPDATE Employees SET LoginName = ? WHERE EmployeeCode = ?"),
                       {db::nullIfEmpty(loginName.trimmed()), userCode});
}

bool loginNameTaken(db::Connection& connection, const QString& loginName, qint64 exceptCode) {
    return connection
               .scalar(
                   QStringLiteral(
                       "SELECT COUNT(*) FROM Employees WHERE LoginName = ? AND EmployeeCode <> ?"),
                   {loginName.trimmed(), exceptCode}, 0)
               .toLongLong() > 0;
}

void storeRights(db::Connection& connection, qint64 actingUser, qint64 userCode,
                 const QString& letters) {
    if (onServer(connection)) {
        callOwnerFunction(connection, QStringLiteral("SELECT sec_StoreRights(?, ?, ?)"),
                          {actingUser, userCode, letters});
        return;
    }
    writeRightsLetters(connection, userCode, letters);
}

void storeDiscontinued(db::Connection& connection, qint64 actingUser, qint64 employeeId,
                       bool discontinued) {
    if (onServer(connection)) {
        callOwnerFunction(connection, QStringLiteral("SELECT sec_SetDiscontinued(?, ?, ?)"),
                          {actingUser, employeeId, discontinued ? 1 : 0});
        return;
    }
    connection.execute(QStringLiteral("UPDATE Employees SET Discontinue = ? WHERE EmployeeID = ?"),
                       {discontinued ? 1 : 0, employeeId});
}

void removeEmployee(db::Connection& connection, qint64 actingUser, qint64 employeeId) {
    if (onServer(connection)) {
        callOwnerFunction(connection, QStringLiteral("SELECT sec_RemoveEmployee(?, ?)"),
                          {actingUser, employeeId});
        return;
    }
    const QVariant code = connection.scalar(
        QStringLiteral("SELECT EmployeeCode FROM Employees WHERE EmployeeID = ?"), {employeeId});
    if (!code.isNull()) {
        connection.execute(QStringLiteral("DELETE FROM LoginInfo WHERE EmployeeCode = ?"), {code});
        connection.execute(QStringLiteral("DELETE FROM sec_Passwords WHERE EmployeeCode = ?"),
                           {code});
    }
    connection.execute(QStringLiteral("DELETE FROM Employees WHERE EmployeeID = ?"), {employeeId});
}

void forgetCode(db::Connection& connection, qint64 userCode) {
    if (onServer(connection)) {
        callOwnerFunction(connection, QStringLiteral("SELECT sec_ForgetCode(?)"), {userCode});
        return;
    }
    const QString unheld =
        QStringLiteral(" WHERE EmployeeCode = ? AND NOT EXISTS (SELECT 1 FROM Employees e "
                       "WHERE e.EmployeeCode = ?)");
    connection.execute(QStringLiteral("DELETE FROM LoginInfo") + unheld, {userCode, userCode});
    connection.execute(QStringLiteral("DELETE FROM sec_Passwords") + unheld, {userCode, userCode});
}

qint64 saveRightsGroup(db::Connection& connection, qint64 actingUser, qint64 groupId,
                       const QString& name, const QString& letters) {
    if (onServer(connection))
        return callOwnerFunction(connection,
                                 QStringLiteral("SELECT sec_SaveRightsGroup(?, ?, ?, ?)"),
                                 {actingUser, groupId, name, letters})
            .toLongLong();
    if (groupId > 0) {
        connection.execute(QStringLiteral("UPDATE sec_RightsGroups SET GroupName = ?, "
                                          "RightsString = ? WHERE GroupID = ?"),
                           {name, scrambleLetters(letters), groupId});
        return groupId;
    }
    return connection.insertReturningId(
        QStringLiteral("INSERT INTO sec_RightsGroups (GroupName, RightsString) VALUES (?, ?)"),
        {name, scrambleLetters(letters)}, QStringLiteral("GroupID"));
}

void deleteRightsGroup(db::Connection& connection, qint64 actingUser, qint64 groupId) {
    if (onServer(connection)) {
        callOwnerFunction(connection, QStringLiteral("SELECT sec_DeleteRightsGroup(?, ?)"),
                          {actingUser, groupId});
        return;
    }
    connection.execute(QStringLiteral("DELETE FROM sec_RightsGroups WHERE GroupID = ?"), {groupId});
}

void prepareFirstUse(db::Connection& connection, qint64 userCode,
                     const QVector<menu::MenuItem>* menu) {
    if (onServer(connection)) {
        callOwnerFunction(connection,
                          QStringLiteral("SELECT sec_PrepareFirstUse(?, CAST(? AS JSONB))"),
                          {userCode, rightsObjectsText(menu ? *menu : QVector<menu::MenuItem>())});
        return;
    }
    const qint64 objects =
        connection.scalar(QStringLiteral("SELECT COUNT(*) FROM sec_RightsObjects"), {}, 0)
            .toLongLong();
    if (objects == 0 && menu && !menu->isEmpty())
        rebuildRightsObjects(connection, *menu);
    if (userCode != kAdministratorCode || hasRightsRow(connection, userCode))
        return;
    const qint64 highest =
        connection.scalar(QStringLiteral("SELECT MAX(ObjectId) FROM sec_RightsObjects"), {}, 0)
            .toLongLong();
    writeRightsLetters(connection, userCode, QString(static_cast<int>(highest), QLatin1Char('Q')));
}

void storeFirstUse(db::Connection& connection, qint64 userCode,
                   const QVector<menu::MenuItem>* menu) {
    if (onServer(connection) && !connection.inTransaction()) {
        prepareFirstUse(connection, userCode, menu);
        return;
    }
    db::Transaction transaction(connection, db::Transaction::Save);
    prepareFirstUse(connection, userCode, menu);
    transaction.commit();
}

} // namespace login
