#include "platform/login/UserAccounts.h"

#include "platform/db/Connection.h"
#include "platform/db/RecordSet.h"
#include "platform/login/Password.h"
#include "platform/login/Rights.h"
#include "platform/login/RightsObjects.h"

namespace login {

LoginResult checkLogin(db::Connection& connection, const QString& loginName,
                       const QString& password) {
    const QString name = loginName.trimmed();
    if (name.isEmpty())
        return {};
    db::RecordSet rs = connection.query(
        QStringLiteral(
            "SELECT EmployeeCode, Password, Discontinue FROM Employees WHERE LoginName = ?"),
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

bool storePassword(db::Connection& connection, qint64 userCode, const QString& password,
                   bool onlyWhenEmpty) {
    if (password.size() > kPasswordLength)
        return false;
    const QString hash = HashPassword(password);
    if (hash.isEmpty())
        return false;
    QString sql = QStringLiteral("UPDATE Employees SET Password = ? WHERE EmployeeCode = ?");
    if (onlyWhenEmpty)
        sql += QStringLiteral(" AND (Password IS NULL OR Password = '')");
    return connection.execute(sql, {hash, userCode}) > 0;
}

void storeLoginName(db::Connection& connection, qint64 userCode, const QString& loginName) {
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

void prepareFirstUse(db::Connection& connection, qint64 userCode,
                     const QVector<menu::MenuItem>* menu) {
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
