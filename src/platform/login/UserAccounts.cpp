#include "platform/login/UserAccounts.h"

#include "platform/db/Connection.h"
#include "platform/db/RecordSet.h"
#include "platform/db/Transaction.h"
#include "platform/login/Password.h"
#include "platform/login/Rights.h"
#include "platform/login/RightsObjects.h"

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

// The password's hash made as the stored hash of `settings` was (see HashPasswordLike); empty
// when there is none.
QString hashLikeStored(const QVariant& settings, const QString& password) {
    if (settings.isNull() || settings.toString().isEmpty())
        return {};
    return HashPasswordLike(password, settings.toString());
}

// The server session logged on by the owner's function: the connection keeps its token, so that
// a connection opened again after it was lost acts for the same employee.
void keepLoggedOn(db::Connection& connection) {
    const QString token =
        connection.scalar(QStringLiteral("SELECT current_setting('medivane.session', true)"))
            .toString();
    if (!token.isEmpty())
        connection.keepSessionSetting(QStringLiteral("medivane.session"), token);
}

QString hashOf(const QString& password) {
    return password.size() > kPasswordLength ? QString() : HashPassword(password);
}

} // namespace

QVariant callOwnerFunction(db::Connection& connection, const QString& sql,
                           const QVariantList& params) {
    try {
        return connection.scalar(sql, params);
    } catch (const db::DbError& e) {
        if (e.nativeCode() == QLatin1String("MV001"))
            throw refusalOf(e);
        throw;
    }
}

LoginResult checkLogin(db::Connection& connection, const QString& loginName,
                       const QString& password) {
    const QString name = loginName.trimmed();
    if (name.isEmpty())
        return {};
    if (onServer(connection)) {
        const QVariant settings =
            connection.scalar(QStringLiteral("SELECT sec_LoginSettings(?)"), {name});
        if (settings.isNull())
            return {};
        if (settings.toString().isEmpty())
            return {LoginCheck::FirstPassword, kAdministratorCode};
        const QString hash = hashLikeStored(settings, password);
        if (hash.isEmpty())
            return {};
        const qint64 code =
            connection.scalar(QStringLiteral("SELECT sec_LogOn(?, ?)"), {name, hash}, 0)
                .toLongLong();
        if (code <= 0)
            return {};
        keepLoggedOn(connection);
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
    if (!VerifyPassword(password, stored))
        return {};
    return {LoginCheck::Accepted, code};
}

bool storePassword(db::Connection& connection, qint64 actingUser, qint64 userCode,
                   const QString& password) {
    const QString hash = hashOf(password);
    if (hash.isEmpty())
        return false;
    if (onServer(connection))
        return callOwnerFunction(connection, QStringLiteral("SELECT sec_StorePassword(?, ?, ?)"),
                                 {actingUser, userCode, hash})
            .toBool();
    return connection.execute(
               QStringLiteral("INSERT INTO sec_Passwords (EmployeeCode, Password) SELECT ?, ? "
                              "WHERE EXISTS (SELECT 1 FROM Employees WHERE EmployeeCode = ?) "
                              "ON CONFLICT (EmployeeCode) DO UPDATE SET Password = "
                              "excluded.Password"),
               {userCode, hash, userCode}) > 0;
}

bool storeFirstPassword(db::Connection& connection, const QString& password) {
    const QString hash = hashOf(password);
    if (hash.isEmpty())
        return false;
    if (onServer(connection)) {
        if (!callOwnerFunction(connection, QStringLiteral("SELECT sec_SetFirstPassword(?)"), {hash})
                 .toBool())
            return false;
        keepLoggedOn(connection);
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

bool ownPasswordIs(db::Connection& connection, qint64 userCode, const QString& password) {
    if (onServer(connection)) {
        const QString hash = hashLikeStored(
            connection.scalar(QStringLiteral("SELECT sec_OwnPasswordSettings(?)"), {userCode}),
            password);
        return !hash.isEmpty() && connection
                                      .scalar(QStringLiteral("SELECT sec_OwnPasswordIs(?, ?)"),
                                              {userCode, hash}, false)
                                      .toBool();
    }
    return VerifyPassword(
        password,
        connection
            .scalar(QStringLiteral("SELECT Password FROM sec_Passwords WHERE EmployeeCode = ?"),
                    {userCode})
            .toString());
}

bool changeOwnPassword(db::Connection& connection, qint64 userCode, const QString& oldPassword,
                       const QString& newPassword) {
    const QString hash = hashOf(newPassword);
    if (hash.isEmpty())
        return false;
    if (onServer(connection)) {
        const QString oldHash = hashLikeStored(
            connection.scalar(QStringLiteral("SELECT sec_OwnPasswordSettings(?)"), {userCode}),
            oldPassword);
        return !oldHash.isEmpty() &&
               callOwnerFunction(connection,
                                 QStringLiteral("SELECT sec_ChangeOwnPassword(?, ?, ?)"),
                                 {userCode, oldHash, hash})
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

} // namespace login
