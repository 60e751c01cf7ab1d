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
    // The password verifiers, the employees logged on in the server's sessions and the log-on
    // challenges: what would let whoever reads them log on as another.
    limits.ownerOnly = {QStringLiteral("sec_passwords"), QStringLiteral("sec_sessions"),
                        QStringLiteral("sec_challenges")};
    // The users' rights, the rights groups and the rights objects: written only through the
    // owner's functions, which check the rights of the employee logged on.
    limits.readOnly = {QStringLiteral("logininfo"), QStringLiteral("sec_rightsgroups"),
                       QStringLiteral("sec_rightsobjects"), QStringLiteral("rightsobjects")};
    // What makes an employee a user: a new employee's code the role writes (the window's insert),
    // his login name and discontinuing him go through the account functions, and so does
    // deleting an employee. The database's identity decides which files are its backups, which
    // its backups replace: it is the owner's, given when the database is made.
    limits.columns = {
        {.table = QStringLiteral("employees"),
         .notInserted = {QStringLiteral("loginname")},
         .notUpdated = {QStringLiteral("employeecode"), QStringLiteral("loginname"),
                        QStringLiteral("discontinue")},
         .deletes = false},
        {.table = QStringLiteral("gen_appconfig"),
         .notInserted = {QStringLiteral("databaseidentity")},
         .notUpdated = {QStringLiteral("databaseidentity")}},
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
    db::registerRestoreRefusal(QStringLiteral("users"), usersProblem);
}

} // namespace login
