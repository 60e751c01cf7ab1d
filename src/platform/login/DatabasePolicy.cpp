#include "platform/login/DatabasePolicy.h"

#include "platform/db/Backup.h"
#include "platform/db/BackupIdentity.h"
#include "platform/db/Connection.h"
#include "platform/db/WorkstationRights.h"
#include "platform/login/AccountRights.h"
#include "platform/login/KeptUsers.h"

namespace login {

namespace {

db::WorkstationLimits workstationLimits() {
    db::WorkstationLimits limits;
    // The password verifiers, the employees logged on in the server's sessions, the log-on
    // challenges and the count of wrong answers: what would let whoever reads them log on as
    // another, or guess on without waiting.
    limits.ownerOnly = {QStringLiteral("sec_passwords"), QStringLiteral("sec_sessions"),
                        QStringLiteral("sec_challenges"), QStringLiteral("sec_logonfailures")};
    // The users' rights, the rights groups and the rights objects: written only through the
    // owner's functions, which check the rights of the employee logged on. So are the settings,
    // which steer every workstation (the posting accounts, the backup device, the database's
    // identity, which decides which files are its backups and is given when it is made).
    limits.readOnly = {QStringLiteral("logininfo"), QStringLiteral("sec_rightsgroups"),
                       QStringLiteral("sec_rightsobjects"), QStringLiteral("rightsobjects"),
                       QStringLiteral("gen_appconfig")};
    // What makes an employee a user: a new employee's code the role writes (the window's insert),
    // his login name and discontinuing him go through the account functions, and so does
    // deleting an employee.
    limits.columns = {
        {.table = QStringLiteral("employees"),
         .notInserted = {QStringLiteral("loginname")},
         .notUpdated = {QStringLiteral("employeecode"), QStringLiteral("loginname"),
                        QStringLiteral("discontinue")},
         .deletes = false},
    };
    return limits;
}

} // namespace

void registerDatabasePolicy() {
    db::registerWorkstationLimits(QStringLiteral("users"), workstationLimits());
    db::registerOwnershipMarks({.tables = {QStringLiteral("Employees")},
                                .settingsTable = QStringLiteral("gen_AppConfig"),
                                .identityColumn = QStringLiteral("DatabaseIdentity"),
                                .deviceColumn = QStringLiteral("BackUpAlias")});
    db::registerRestoreKeeping(QStringLiteral("users"), keepUsers);
    // PostgreSQL: what each employee logged on now may write, worked out from the rights the
    // restore kept (the restored database's triggers are made after its rows).
    db::registerRestoreKeeping(QStringLiteral("logged-on writes"), [](db::Connection& live, bool) {
        const bool server = live.engine() == db::Engine::PostgreSQL;
        return db::RestorePutBack([server](db::Connection& restored) {
            if (server)
                restored.execute(
                    QStringLiteral("UPDATE sec_Sessions SET Writes = sec_WritesOf(EmployeeCode)"));
            return QStringList();
        });
    });
    db::registerRestoreRefusal(QStringLiteral("users"), usersProblem);
}

} // namespace login
