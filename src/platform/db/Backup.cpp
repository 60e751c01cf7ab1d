#include "platform/db/Backup.h"

#include "platform/db/DeliveredSchema.h"
#include "platform/db/RecordSet.h"
#include "platform/db/SchemaLoader.h"
#include "platform/db/Transaction.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QSet>
#include <QSqlDriver>
#include <QTemporaryFile>

#include <sqlite3.h>

#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>

#include <sys/stat.h>

namespace db {

namespace {

// How long a restore waits for other workstations when the connection sets no time-out.
constexpr int kDefaultRestoreWaitSeconds = 30;

sqlite3* sqliteHandle(Connection& c) {
    return c.engine() == Engine::SQLite ? static_cast<sqlite3*>(c.nativeHandle()) : nullptr;
}

int restoreWaitSeconds(const Connection& c) {
    return c.commandTimeout() > 0 ? c.commandTimeout() : kDefaultRestoreWaitSeconds;
}

// Copies database `from` into database `to` with the online backup; false with the reason. While
// the destination is locked elsewhere it keeps trying until `deadline` and then gives up with
// restoreBusyText(); the destination is then unchanged (the copy is one transaction there).
bool copySqlite(sqlite3* from, sqlite3* to, const QDeadlineTimer& deadline, QString* error) {
    sqlite3_backup* b = sqlite3_backup_init(to, "main", from, "main");
    if (!b) {
        *error = QString::fromUtf8(sqlite3_errmsg(to));
        return false;
    }
    int rc = sqlite3_backup_step(b, -1);
    while (rc == SQLITE_OK || rc == SQLITE_BUSY || rc == SQLITE_LOCKED) {
        if (rc != SQLITE_OK && deadline.hasExpired())
            break;
        sqlite3_sleep(50);
        rc = sqlite3_backup_step(b, -1);
    }
    sqlite3_backup_finish(b);
    if (rc == SQLITE_BUSY || rc == SQLITE_LOCKED) {
        *error = restoreBusyText();
        return false;
    }
    if (rc != SQLITE_DONE) {
        *error = QString::fromUtf8(sqlite3_errstr(rc));
        return false;
    }
    const int finish = sqlite3_errcode(to);
    if (finish != SQLITE_OK && finish != SQLITE_DONE) {
        *error = QString::fromUtf8(sqlite3_errmsg(to));
        return false;
    }
    return true;
}

// Removes a temporary backup with whatever the engine wrote beside it.
void removeTemporary(const QString& temporary) {
    for (const char* suffix : {"", "-journal", "-wal", "-shm"})
        QFile::remove(temporary + QLatin1String(suffix));
}

// A temporary file name beside the target, so the final rename stays on one file system.
QString temporaryBeside(const QString& filePath, QString* error) {
    const QFileInfo target(filePath);
    const QDir dir = target.absoluteDir();
    if (!dir.exists()) {
        *error = QStringLiteral("The backup folder %1 does not exist on this workstation.")
                     .arg(dir.absolutePath());
        return {};
    }
    QTemporaryFile probe(dir.filePath(target.fileName() + QStringLiteral(".XXXXXX.part")));
    probe.setAutoRemove(false);
    if (!probe.open()) {
        *error = QStringLiteral("Cannot write the backup in %1: %2")
                     .arg(dir.absolutePath(), probe.errorString());
        return {};
    }
    const QString name = probe.fileName();
    probe.close();
    return name;
}

bool moveIntoPlace(const QString& temporary, const QString& filePath, QString* error) {
    // rename() replaces the old backup in one step: there is never a moment without one.
    if (std::rename(QFile::encodeName(temporary).constData(),
                    QFile::encodeName(filePath).constData()) != 0) {
        *error = QStringLiteral("Cannot move the backup into place at %1.").arg(filePath);
        removeTemporary(temporary);
        return false;
    }
    removeTemporary(temporary); // what the engine left beside it, if anything
    return true;
}

// The live database's own tables, in lower case.
QSet<QString> liveTables(Connection& c) {
    RecordSet rs =
        c.engine() == Engine::SQLite
            ? c.query(QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' "
                                     "AND name NOT LIKE 'sqlite%'"))
            : c.query(QStringLiteral("SELECT table_name FROM information_schema.tables "
                                     "WHERE table_schema = current_schema() "
                                     "AND table_type = 'BASE TABLE'"));
    QSet<QString> out;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext())
        out.insert(rs.value(0).toString().toLower());
    return out;
}

QString refusal(const QString& filePath, const QString& reason) {
    return QStringLiteral("The backup file %1 cannot be restored: %2.").arg(filePath, reason);
}

// Why an SQLite file opened read only is not a sound database: empty when every page reads.
QString sqliteDamage(sqlite3* source) {
    // The integrity check reads every page: a damaged or truncated file fails here.
    const auto unreadable = [source] {
        const QString why = QString::fromUtf8(sqlite3_errmsg(source));
        return sqlite3_errcode(source) == SQLITE_NOTADB
                   ? QStringLiteral("it is not a database (%1)").arg(why)
                   : QStringLiteral("it is damaged (%1)").arg(why);
    };
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(source, "PRAGMA integrity_check(20)", -1, &st, nullptr) != SQLITE_OK)
        return unreadable();
    QStringList problems;
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW)
        problems << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE)
        return unreadable();
    if (problems != QStringList{QStringLiteral("ok")})
        return QStringLiteral("it is damaged (%1)").arg(problems.join(QStringLiteral("; ")));
    return {};
}

// The tables of an SQLite file opened read only, in lower case; empty when it cannot be read.
QSet<QString> sqliteTables(sqlite3* source) {
    QSet<QString> tables;
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(source, "SELECT name FROM sqlite_master WHERE type = 'table'", -1, &st,
                           nullptr) != SQLITE_OK)
        return tables;
    while (sqlite3_step(st) == SQLITE_ROW)
        tables.insert(
            QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))).toLower());
    sqlite3_finalize(st);
    return tables;
}

// An SQLite file opened read only, closed with its scope: the backup itself is never changed, not
// even by a journal left beside it.
class ReadOnlySqlite {
public:
    explicit ReadOnlySqlite(const QString& path) {
        if (sqlite3_open_v2(QFile::encodeName(path).constData(), &handle_, SQLITE_OPEN_READONLY,
                            nullptr) != SQLITE_OK)
            error_ = QString::fromUtf8(sqlite3_errmsg(handle_));
    }
    ~ReadOnlySqlite() { sqlite3_close(handle_); }
    ReadOnlySqlite(const ReadOnlySqlite&) = delete;
    ReadOnlySqlite& operator=(const ReadOnlySqlite&) = delete;
    sqlite3* handle() const { return error_.isEmpty() ? handle_ : nullptr; }
    const QString& error() const { return error_; }

private:
    sqlite3* handle_ = nullptr;
    QString error_;
};

bool restoreSqlite(Connection& connection, const QString& filePath, QString* error, bool* refused) {
    sqlite3* target = sqliteHandle(connection);
    if (!target) {
        *error = QStringLiteral("The SQLite connection has no handle.");
        return false;
    }
    const auto refuse = [&](const QString& reason) {
        *error = refusal(filePath, reason);
        *refused = true;
        return false;
    };
    if (QFileInfo(filePath).size() == 0)
        return refuse(QStringLiteral("it is empty"));
    ReadOnlySqlite source(filePath);
    if (!source.handle())
        return refuse(source.error());
    QString reason = sqliteDamage(source.handle());
    // Only what this program's backup writes replaces the live database: the delivered schema,
    // object by object, and nothing beside it (no trigger, view or index of anyone else's).
    if (reason.isEmpty())
        reason = schemaDifference(sqliteSchemaObjects(source.handle()), deliveredSqliteSchema());
    if (!reason.isEmpty())
        return refuse(reason);
    return copySqlite(source.handle(), target,
                      QDeadlineTimer(restoreWaitSeconds(connection) * 1000), error);
}

bool restorePostgres(Connection& connection, const QString& filePath, QString* error, bool* refused,
                     const RoleLogin& owner) {
    // A connection of its own, as the role the restore runs as: the delivered schema is built on it
    // for a moment to compare the archive with, and the restore is watched from it.
    Connection helper;
    if (!openAs(helper, connection.settings(), owner)) {
        *error =
            QStringLiteral("The restore cannot connect as %1: %2")
                .arg(owner.isEmpty() ? connection.settings().user : owner.user, helper.lastError());
        return false;
    }
    // What the server says by the way (an extension there already, what a drop takes with it)
    // is no news to anyone.
    helper.execute(QStringLiteral("SET client_min_messages = warning"));
    // Nothing of the archive runs unless it holds exactly the delivered objects and their rows:
    // its statements are read from the file alone, and only the entries found so are restored.
    const ArchivePlan plan = planArchiveRestore(helper, owner, filePath);
    if (!plan.refusal.isEmpty()) {
        *error = refusal(filePath, plan.refusal);
        *refused = true;
        return false;
    }
    QTemporaryFile entries;
    if (!entries.open() ||
        entries.write((plan.entries.join(QLatin1Char('\n')) + QLatin1Char('\n')).toUtf8()) < 0 ||
        !entries.flush()) {
        *error = QStringLiteral("The list of what to restore cannot be written: %1")
                     .arg(entries.errorString());
        return false;
    }

    // Dropping a table that another workstation's open transaction uses waits for its lock, and
    // an archive's restore turns the lock time-out off. So the restore is watched: once its
    // session has waited for a lock longer than the command time-out, its statement is
    // cancelled, and the single transaction takes everything back.
    static std::atomic<int> restoreCounter{0};
    const QString applicationName = QStringLiteral("medivane-restore-%1-%2")
                                        .arg(QCoreApplication::applicationPid())
                                        .arg(++restoreCounter);
    QProcessEnvironment environment = toolEnvironment(owner);
    environment.insert(QStringLiteral("PGAPPNAME"), applicationName);
    const int waitMs = restoreWaitSeconds(connection) * 1000;
    QElapsedTimer waiting;
    bool cancelled = false;
    const auto watch = [&] {
        if (cancelled)
            return;
        try {
            const QVariant pid = helper.scalar(
                QStringLiteral("SELECT pid FROM pg_stat_activity WHERE application_name = ? "
                               "AND wait_event_type = 'Lock'"),
                {applicationName});
            if (pid.isNull()) {
                waiting.invalidate();
            } else if (!waiting.isValid()) {
                waiting.start();
            } else if (waiting.elapsed() >= waitMs) {
                helper.scalar(QStringLiteral("SELECT pg_cancel_backend(?)"), {pid.toInt()});
                cancelled = true;
            }
        } catch (const DbError&) {
        }
    };
    QStringList args = postgresToolArguments(connection.settings(), owner);
    args << QStringLiteral("--use-list=") + entries.fileName() << QStringLiteral("--clean")
         << QStringLiteral("--if-exists") << QStringLiteral("--no-owner")
         << QStringLiteral("--no-privileges") << QStringLiteral("--no-comments")
         << QStringLiteral("--no-tablespaces") << QStringLiteral("--no-table-access-method")
         << QStringLiteral("--single-transaction") << QStringLiteral("--exit-on-error")
         << QStringLiteral("--dbname=") + connection.settings().database << filePath;
    const ToolResult restored = runTool(QStringLiteral("pg_restore"), args, environment, watch);
    if (!restored.ok) {
        const bool busy = cancelled || restored.error.contains(QLatin1String("lock timeout"),
                                                               Qt::CaseInsensitive);
        *error = busy ? restoreBusyText() : refusal(filePath, restored.error);
        return false;
    }
    return true;
}

struct NamedCheck {
    QString name;
    RestoreCheck check;
};

QList<NamedCheck>& restoreChecks() {
    static QList<NamedCheck> checks;
    return checks;
}

// The registered checks over the restored database; false with the reason when one fails.
bool checkRestored(Connection& connection, const QString& filePath, QString* error,
                   QStringList* repairs) {
    for (const NamedCheck& c : restoreChecks()) {
        try {
            Transaction tx(connection);
            const QStringList mended = c.check(connection);
            tx.commit();
            if (repairs)
                *repairs << mended;
        } catch (const std::exception& e) {
            *error = QStringLiteral(
                         "The backup file %1 was restored, but checking the restored database "
                         "failed: %2")
                         .arg(filePath, QString::fromLocal8Bit(e.what()));
            return false;
        }
    }
    return true;
}

} // namespace

void registerRestoreCheck(const QString& name, RestoreCheck check) {
    for (NamedCheck& c : restoreChecks()) {
        if (c.name == name) {
            c.check = std::move(check);
            return;
        }
    }
    restoreChecks().append({name, std::move(check)});
}

QString restoreBusyText() {
    return QStringLiteral("Other workstations are using the database...");
}

QString backupTargetProblem(Connection& connection, const QString& filePath) {
    struct stat st {};
    if (lstat(QFile::encodeName(filePath).constData(), &st) != 0) {
        if (errno == ENOENT)
            return {};
        return QStringLiteral("The backup file %1 cannot be examined: %2")
            .arg(filePath, QString::fromLocal8Bit(std::strerror(errno)));
    }
    // rename() would put the backup in the place of a link, a folder or a device: never.
    if (!S_ISREG(st.st_mode))
        return QStringLiteral("%1 is not a plain file: no backup is written there.").arg(filePath);
    const QString notOurs =
        QStringLiteral("The file %1 is not a backup of this database: it was left as it is.")
            .arg(filePath);
    const QSet<QString> live = liveTables(connection);
    QSet<QString> held;
    if (connection.engine() == Engine::SQLite) {
        ReadOnlySqlite file(filePath);
        if (file.handle())
            held = sqliteTables(file.handle());
    } else {
        const ToolResult list =
            runTool(QStringLiteral("pg_restore"), {QStringLiteral("--list"), filePath});
        if (!list.ok)
            return notOurs;
        // ";     dbname: Hospital" in the heading, then lines such as
        // "215; 1259 16386 TABLE public accounts owner" (not "TABLE DATA ...").
        static const QRegularExpression database(QStringLiteral("^;\\s+dbname: (.*)$"));
        static const QRegularExpression tableLine(
            QStringLiteral("^\\d+;\\s+\\d+\\s+\\d+\\s+TABLE\\s+(?!DATA\\s)\\S+\\s+(\\S+)"));
        bool sameDatabase = false;
        for (const QString& raw : list.output.split(QLatin1Char('\n'))) {
            const QString line = raw.trimmed();
            const QRegularExpressionMatch d = database.match(line);
            if (d.hasMatch())
                sameDatabase = d.captured(1) == connection.settings().database;
            const QRegularExpressionMatch m = tableLine.match(line);
            if (m.hasMatch())
                held.insert(m.captured(1).toLower());
        }
        if (!sameDatabase)
            return notOurs;
    }
    // The backup taken before the schema's steps brought the database forward lacks what they
    // made: it is still this database's, and the next backup replaces it.
    QSet<QString> expected = live;
    const QString dir = SchemaLoader::defaultDatabaseDir();
    if (!dir.isEmpty())
        expected.subtract(SchemaLoader::tablesOfSteps(dir));
    if (held.isEmpty() || !held.contains(expected))
        return notOurs;
    return {};
}

QString backupDevicePath(Connection& connection, const QString& deviceName) {
    return connection
        .scalar(QStringLiteral("SELECT PhysicalPath FROM sys_BackupDevices WHERE DeviceName = ?"),
                {deviceName})
        .toString()
        .trimmed();
}

QString backupToDevice(Connection& connection, const QString& deviceName, QString* file) {
    const QString path = backupDevicePath(connection, deviceName);
    if (file)
        *file = path;
    if (path.isEmpty())
        return QStringLiteral("The backup device \"%1\" is not defined.").arg(deviceName);
    // The path is a row of the database, which every workstation's backup writes to: it must
    // name the device's own file, and the file there must be a backup of this database
    // (backupDatabase refuses anything else there).
    const QString expected = deviceName.trimmed() + QStringLiteral(".BAK");
    if (QFileInfo(path).fileName().compare(expected, Qt::CaseInsensitive) != 0)
        return QStringLiteral("The backup device \"%1\" names the file %2, not a file %3: no "
                              "backup is written there.")
            .arg(deviceName, path, expected);
    const int previousTimeout = connection.commandTimeout();
    connection.setCommandTimeout(0);
    QString error;
    const bool ok = backupDatabase(connection, path, &error);
    connection.setCommandTimeout(previousTimeout);
    return ok ? QString() : (error.isEmpty() ? QStringLiteral("Unknown error.") : error);
}

bool backupDatabase(Connection& connection, const QString& filePath, QString* error) {
    QString ignored;
    if (!error)
        error = &ignored;
    error->clear();
    if (!connection.isOpen()) {
        *error = QStringLiteral("The database connection is not open.");
        return false;
    }
    try {
        *error = backupTargetProblem(connection, filePath);
    } catch (const DbError& e) {
        *error = e.message();
    }
    if (!error->isEmpty())
        return false;
    const QString temporary = temporaryBeside(filePath, error);
    if (temporary.isEmpty())
        return false;

    if (connection.engine() == Engine::SQLite) {
        sqlite3* source = sqliteHandle(connection);
        sqlite3* target = nullptr;
        bool ok = source != nullptr;
        if (!ok)
            *error = QStringLiteral("The SQLite connection has no handle.");
        if (ok &&
            sqlite3_open_v2(QFile::encodeName(temporary).constData(), &target,
                            SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE, nullptr) != SQLITE_OK) {
            *error = QString::fromUtf8(sqlite3_errmsg(target));
            ok = false;
        }
        if (ok)
            ok = copySqlite(source, target, QDeadlineTimer(QDeadlineTimer::Forever), error);
        // The copy takes the live database's write-ahead log mode with its first page; the
        // backup is to be one self-contained file that opens read only anywhere, so it goes
        // back to a rollback journal before it is closed.
        if (ok && sqlite3_exec(target, "PRAGMA journal_mode = DELETE", nullptr, nullptr, nullptr) !=
                      SQLITE_OK) {
            *error = QString::fromUtf8(sqlite3_errmsg(target));
            ok = false;
        }
        if (target)
            sqlite3_close(target);
        if (!ok) {
            removeTemporary(temporary);
            return false;
        }
        return moveIntoPlace(temporary, filePath, error);
    }

    // The program's own schema, nothing else the database may hold.
    QString schema;
    try {
        schema = connection.scalar(QStringLiteral("SELECT current_schema()")).toString();
    } catch (const DbError& e) {
        *error = e.message();
        removeTemporary(temporary);
        return false;
    }
    QStringList args = postgresToolArguments(connection.settings());
    args << QStringLiteral("--format=custom") << QStringLiteral("--schema=") + schema
         << QStringLiteral("--file=") + temporary
         << QStringLiteral("--dbname=") + connection.settings().database;
    const ToolResult dumped = runTool(QStringLiteral("pg_dump"), args);
    if (!dumped.ok) {
        *error = dumped.error;
        removeTemporary(temporary);
        return false;
    }
    return moveIntoPlace(temporary, filePath, error);
}

QString restoreOwnerToAsk(Connection& connection) {
    if (connection.engine() != Engine::PostgreSQL)
        return {};
    RecordSet rs = connection.query(QStringLiteral(
        "SELECT pg_get_userbyid(d.datdba) AS Owner, current_user AS Login, r.rolsuper AS Super "
        "FROM pg_database d CROSS JOIN pg_roles r "
        "WHERE d.datname = current_database() AND r.rolname = current_user"));
    if (rs.isEmpty() || rs.value(QStringLiteral("Super")).toBool())
        return {};
    const QString owner = rs.text(QStringLiteral("Owner"));
    return owner == rs.text(QStringLiteral("Login")) ? QString() : owner;
}

bool restoreDatabase(Connection& connection, const QString& filePath, QString* error,
                     QStringList* repairs, bool* refusedFile, const RoleLogin& owner) {
    bool notRefused = false;
    if (!refusedFile)
        refusedFile = &notRefused;
    *refusedFile = false;
    QString ignored;
    if (!error)
        error = &ignored;
    error->clear();
    if (repairs)
        repairs->clear();
    if (!connection.isOpen()) {
        *error = QStringLiteral("The database connection is not open.");
        return false;
    }
    if (!QFileInfo(filePath).isFile()) {
        *error = QStringLiteral("The backup file %1 does not exist.").arg(filePath);
        return false;
    }
    if (connection.inTransaction()) {
        *error = QStringLiteral("A restore cannot run inside a transaction.");
        return false;
    }
    try {
        const bool restored =
            connection.engine() == Engine::SQLite
                ? restoreSqlite(connection, filePath, error, refusedFile)
                : restorePostgres(connection, filePath, error, refusedFile, owner);
        if (!restored)
            return false;
        // The statements prepared so far were made for the tables the restore replaced.
        connection.clearPreparedStatements();
        return checkRestored(connection, filePath, error, repairs);
    } catch (const DbError& e) {
        *error = e.message();
        return false;
    }
}

} // namespace db
