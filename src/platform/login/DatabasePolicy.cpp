#include "platform/login/DatabasePolicy.h"

#include "platform/db/Backup.h"
#include "platform/db/BackupIdentity.h"
#include "platform/db/Connection.h"
#include "platform/db/RawRows.h"
#include "platform/db/RecordSet.h"
#include "platform/db/WorkstationRights.h"
#include "platform/login/AccountRights.h"

#include <QList>
#include <QVariantList>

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

bool hasTable(db::Connection& c, const QString& table) {
    if (c.engine() == db::Engine::SQLite)
        return c.scalar(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'table' "
                                       "AND lower(name) = ?"),
                        {table}, 0)
                   .toInt() > 0;
    return !c.scalar(QStringLiteral("SELECT to_regclass(?)"), {table}).isNull();
}

// What a restore keeps of the live database's users: on PostgreSQL the sessions logged on now
// and the wrong passwords counted, and on both engines the passwords, put back for the employees
// the restored rows give none or an empty one (a backup of the workstations' role may not read
// them; a file whose administrator had none would let anyone set his first password): a restore
// never leaves a user without the password he had. A password stays with the employee of the same
// code and login name only (the administrator's always), never passing to another who was given the
// code in the backup.
db::RestorePutBack keepUsersRows(db::Connection& live) {
    QList<QVariantList> sessions;
    QList<QVariantList> passwords; // code, verifier, login name
    QList<QVariantList> failures;  // code, wrong passwords, the last one's moment
    if (live.engine() == db::Engine::PostgreSQL &&
        hasTable(live, QStringLiteral("sec_logonfailures"))) {
        db::RecordSet rs = live.query(QStringLiteral(
            "SELECT EmployeeCode, Failures, CAST(LastFailedAt AS TEXT) FROM sec_LogOnFailures"));
        for (rs.moveFirst(); !rs.eof(); rs.moveNext())
            failures.append({rs.value(0), rs.value(1), rs.value(2)});
    }
    if (live.engine() == db::Engine::PostgreSQL && hasTable(live, QStringLiteral("sec_sessions"))) {
        // Read raw, as they are put back, the tokens and resume digests out of sight: the digest as
        // text, the moments as the server writes them.
        db::readRaw(live,
                    db::Statement(QStringLiteral(
                        "SELECT Token, EmployeeCode, ProcessID, CAST(LoggedOnAt AS TEXT), "
                        "ProcessKey, encode(ResumeDigest, 'hex'), CAST(TakenAt AS TEXT), "
                        "CAST(EndedAt AS TEXT) FROM sec_Sessions")),
                    [&sessions](const db::RawRow& row) {
                        QVariantList s;
                        for (int i = 0; i < row.fieldCount(); ++i)
                            s << row.value(i);
                        sessions.append(s);
                    });
    }
    if (hasTable(live, QStringLiteral("sec_passwords")) &&
        hasTable(live, QStringLiteral("employees"))) {
        db::RecordSet rs = live.query(
            QStringLiteral("SELECT p.EmployeeCode, p.Password, e.LoginName FROM sec_Passwords p "
                           "LEFT JOIN Employees e ON e.EmployeeCode = p.EmployeeCode WHERE "
                           "p.Password <> ''"));
        for (rs.moveFirst(); !rs.eof(); rs.moveNext())
            passwords.append({rs.value(0), rs.value(1), rs.value(2)});
    }
    return [sessions, passwords, failures](db::Connection& restored) {
        // The sessions' tokens and the verifiers go back as bound values, never in a statement's
        // text.
        const auto run = [&restored](const QString& sql, const QVariantList& values) {
            db::readRaw(restored, db::Statement(sql, values), [](const db::RawRow&) {});
        };
        // The sessions and log-on challenges of a backup's time are none now (an archive the
        // owner took holds them); the live ones are put back.
        if (restored.engine() == db::Engine::PostgreSQL) {
            restored.execute(QStringLiteral("DELETE FROM sec_Sessions"));
            restored.execute(QStringLiteral("DELETE FROM sec_Challenges"));
            // The wrong passwords counted now, not those of the backup's time: a restore neither
            // lifts a wait nor makes one.
            restored.execute(QStringLiteral("DELETE FROM sec_LogOnFailures"));
            for (const QVariantList& f : failures)
                restored.execute(QStringLiteral("INSERT INTO sec_LogOnFailures (EmployeeCode, "
                                                "Failures, LastFailedAt) VALUES (?, ?, CAST(? AS "
                                                "TIMESTAMP WITH TIME ZONE))"),
                                 f);
        }
        for (const QVariantList& s : sessions)
            run(QStringLiteral("INSERT INTO sec_Sessions (Token, EmployeeCode, ProcessID, "
                               "LoggedOnAt, ProcessKey, ResumeDigest, TakenAt, EndedAt) VALUES (?, "
                               "?, ?, CAST(? AS TIMESTAMP(0)), ?, decode(?, 'hex'), CAST(? AS "
                               "TIMESTAMP WITH TIME ZONE), CAST(? AS TIMESTAMP WITH TIME ZONE))"),
                s);
        for (const QVariantList& p : passwords) {
            run(QStringLiteral("UPDATE sec_Passwords SET Password = ? WHERE EmployeeCode = ? AND "
                               "Password = '' AND EXISTS (SELECT 1 FROM Employees e WHERE "
                               "e.EmployeeCode = sec_Passwords.EmployeeCode AND (e.EmployeeCode "
                               "= 1 OR e.LoginName = ?))"),
                {p.at(1), p.at(0), p.at(2)});
            run(QStringLiteral("INSERT INTO sec_Passwords (EmployeeCode, Password) SELECT "
                               "EmployeeCode, ? FROM Employees WHERE EmployeeCode = ? AND "
                               "(EmployeeCode = 1 OR LoginName = ?) AND NOT EXISTS (SELECT 1 FROM "
                               "sec_Passwords WHERE EmployeeCode = ?)"),
                {p.at(1), p.at(0), p.at(2), p.at(0)});
        }
    };
}

} // namespace

void registerDatabasePolicy() {
    db::registerWorkstationLimits(QStringLiteral("users"), workstationLimits());
    db::registerOwnershipMarks({.tables = {QStringLiteral("Employees")},
                                .settingsTable = QStringLiteral("gen_AppConfig"),
                                .identityColumn = QStringLiteral("DatabaseIdentity"),
                                .deviceColumn = QStringLiteral("BackUpAlias")});
    db::registerRestoreKeeping(QStringLiteral("users"), keepUsersRows);
    db::registerRestoreRefusal(QStringLiteral("users"), usersProblem);
}

} // namespace login
