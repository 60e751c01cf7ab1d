#include "platform/db/SchemaForward.h"

#include "platform/db/Backup.h"
#include "platform/db/BackupIdentity.h"
#include "platform/db/Progress.h"
#include "platform/db/RecordSet.h"
#include "platform/db/SchemaLoader.h"
#include "platform/db/Transaction.h"
#include "platform/db/WorkstationRights.h"

#include <QDir>

#include <algorithm>

namespace db {

namespace {

// The lock two PostgreSQL workstations opening an older database at once take before the steps:
// the second finds the version recorded by the first and runs none.
constexpr qint64 kSchemaStepsLock = 7311190;

// PostgreSQL: the owner of the database when this login may act as it (it is the owner, a member
// of it or a superuser), else why not.
struct OwnerLogin {
    QString owner;
    QString login;
    bool allowed = false;
};

OwnerLogin postgresOwner(Connection& connection) {
    RecordSet rs = connection.query(
        QStringLiteral("SELECT pg_get_userbyid(d.datdba) AS Owner, current_user AS Login, "
                       "(pg_has_role(current_user, d.datdba, 'MEMBER') OR r.rolsuper) AS Allowed "
                       "FROM pg_database d CROSS JOIN pg_roles r "
                       "WHERE d.datname = current_database() AND r.rolname = current_user"));
    if (rs.isEmpty())
        return {};
    return {rs.text(QStringLiteral("Owner")), rs.text(QStringLiteral("Login")),
            rs.value(QStringLiteral("Allowed")).toBool()};
}

// PostgreSQL: why the database's comparisons without regard to case do not hold, or nothing. The
// database's character type decides them (CITEXT, upper(), lower(), ILIKE), and under some
// locales a Latin letter's capital is another letter (Turkish: "i" and "İ", "ı" and "I"), so that
// log-on names, titles and settings keys with an "i" are never found; the server wizard makes the
// program's databases under C.UTF-8, but one made by hand, or before, has the server's locale.
QString caseBlindnessProblem(Connection& connection) {
    if (connection.engine() != Engine::PostgreSQL)
        return {};
    RecordSet rs = connection.query(QStringLiteral(
        "SELECT lower('ABCDEFGHIJKLMNOPQRSTUVWXYZ') = 'abcdefghijklmnopqrstuvwxyz' AND "
        "upper('abcdefghijklmnopqrstuvwxyz') = 'ABCDEFGHIJKLMNOPQRSTUVWXYZ' AS Folds, datctype "
        "AS CharacterType, pg_get_userbyid(datdba) AS Owner FROM pg_database WHERE datname = "
        "current_database()"));
    if (rs.isEmpty() || rs.value(QStringLiteral("Folds")).toBool())
        return {};
    const QString database = connection.settings().database;
    return QStringLiteral(
               "The database %1 compares names under the locale %2, in which a Latin letter and "
               "its capital are not always one letter (\"I\" is there the capital of a dotless "
               "\"ı\"): log-on names, titles and settings with an \"i\" would not be found, so it "
               "is opened no further. As the server's administrator, copy it into a database made "
               "under C.UTF-8: dump it (pg_dump -Fc), rename it away, create it again with CREATE "
               "DATABASE \"%1\" OWNER %3 TEMPLATE template0 LC_COLLATE 'C.UTF-8' LC_CTYPE "
               "'C.UTF-8', and restore the dump into that (pg_restore). The server wizard makes "
               "its databases so.")
        .arg(database, rs.text(QStringLiteral("CharacterType")), rs.text(QStringLiteral("Owner")));
}

} // namespace

SchemaForward bringSchemaForward(Connection& connection, const QString& databaseDir) {
    SchemaForward r;
    const QString database = connection.settings().database;
    try {
        if (databaseDir.isEmpty() || !QDir(databaseDir + QStringLiteral("/schema")).exists()) {
            r.refusal = QStringLiteral("The delivered database files were not found, so the schema "
                                       "version of the database %1 cannot be checked: it is "
                                       "opened no further.")
                            .arg(database);
            return r;
        }
        if (const QString problem = caseBlindnessProblem(connection); !problem.isEmpty()) {
            r.refusal = problem;
            return r;
        }
        const int delivered = SchemaLoader::deliveredVersion(databaseDir);
        r.from = r.to = storedSchemaVersion(connection);
        if (r.from == delivered)
            return r;
        if (r.from > delivered) {
            r.refusal = QStringLiteral("The database %1 holds schema version %2, newer than this "
                                       "program, which knows schema version %3 at most: it is "
                                       "opened no further. Use the program that made it, or a "
                                       "newer one.")
                            .arg(database)
                            .arg(r.from)
                            .arg(delivered);
            return r;
        }
        OwnerLogin owner;
        if (connection.engine() == Engine::PostgreSQL) {
            owner = postgresOwner(connection);
            if (!owner.allowed) {
                r.refusal =
                    QStringLiteral(
                        "The database %1 holds schema version %2, and this program needs schema "
                        "version %3: only its owner %4 can bring it forward, which %5 may not do. "
                        "Run the server wizard (Zerv_Server_Config with --skip-database) as the "
                        "server's administrator to bring it forward.")
                        .arg(database)
                        .arg(r.from)
                        .arg(delivered)
                        .arg(owner.owner, owner.login);
                return r;
            }
        }
        try {
            // A second workstation opening the same database waits here for the first's backup
            // and steps, and then finds the version they recorded.
            Transaction tx(connection, Transaction::Long);
            if (connection.engine() == Engine::PostgreSQL) {
                // What the server says by the way (a trigger or view not there yet to drop) is
                // no news to anyone.
                connection.scalar(
                    QStringLiteral("SELECT set_config('client_min_messages', 'warning', true)"));
                connection.scalar(QStringLiteral("SELECT pg_advisory_xact_lock(?)"),
                                  {kSchemaStepsLock});
            }
            const int held = storedSchemaVersion(connection);
            r.from = held;
            if (held < delivered) {
                // The backup holds the database as it is now, the version it was read at: taken
                // under the lock (as the login itself), so that no other workstation's steps come
                // between, to a file of its own that the exit backup never replaces.
                reportStep(QStringLiteral("Backing up the database %1 before bringing it forward "
                                          "from schema version %2")
                               .arg(database)
                               .arg(held));
                const QString why = backupBeforeSteps(connection, settingsBackupDevice(connection),
                                                      held, &r.backupFile);
                if (!why.isEmpty()) {
                    r.refusal =
                        QStringLiteral("The database %1 holds schema version %2 and was not "
                                       "brought forward to version %3, because it could not be "
                                       "backed up first: %4")
                            .arg(database)
                            .arg(held)
                            .arg(delivered)
                            .arg(why);
                    r.backupFile.clear();
                    return r;
                }
                // What the steps make is the owner's, as what the wizard made.
                if (connection.engine() == Engine::PostgreSQL && owner.login != owner.owner)
                    connection.scalar(QStringLiteral("SELECT set_config('role', ?, true)"),
                                      {owner.owner});
                const AliveWhileBusy stepping(connection.engine() == Engine::SQLite
                                                  ? static_cast<sqlite3*>(connection.nativeHandle())
                                                  : nullptr);
                SchemaLoader::applySteps(connection, databaseDir, held);
                // The owner's default privileges gave the workstations' role every new table's
                // rows: it gets its own rights again, those of a new database.
                if (connection.engine() == Engine::PostgreSQL)
                    for (const QString& role : workstationRoles(connection))
                        grantWorkstationRights(connection, role);
            }
            tx.commit();
            r.to = std::max(held, delivered);
        } catch (const DbError& e) {
            r.refusal = QStringLiteral("The database %1 could not be brought forward from schema "
                                       "version %2 to version %3 and was left as it was (its "
                                       "backup is %4): %5")
                            .arg(database)
                            .arg(r.from)
                            .arg(delivered)
                            .arg(r.backupFile, e.message());
        }
        // The steps may have replaced what the connection's prepared statements read.
        connection.clearPreparedStatements();
    } catch (const DbError& e) {
        r.refusal = QStringLiteral("The schema version of the database %1 could not be checked: %2")
                        .arg(database, e.message());
    }
    return r;
}

QString broughtForwardText(const SchemaForward& forward, const QString& database) {
    if (forward.to == forward.from)
        return {};
    return QStringLiteral("The database %1 was brought forward from schema version %2 to version "
                          "%3. The backup taken before is %4.")
        .arg(database)
        .arg(forward.from)
        .arg(forward.to)
        .arg(forward.backupFile);
}

} // namespace db
