#include "platform/db/Backup.h"

#include "platform/db/RecordSet.h"
#include "platform/db/Transaction.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QElapsedTimer>
#include <QDir>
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
#include <cstdio>
#include <functional>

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
        *error = QStringLiteral("The backup folder %1 does not exist on this workstation.").arg(dir.absolutePath());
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

QStringList postgresArguments(const ConnectionSettings& s) {
    QStringList args;
    if (!s.host.isEmpty())
        args << QStringLiteral("--host=") + s.host;
    args << QStringLiteral("--port=") + QString::number(s.port);
    if (!s.user.isEmpty())
        args << QStringLiteral("--username=") + s.user;
    args << QStringLiteral("--no-password");
    return args;
}

struct ToolResult {
    bool ok = false;
    QString output; // standard output
    QString error;  // why it failed: its standard error, or how it ended
};

// Runs a tool to its end; `whileRunning`, when given, is called about five times a second
// until it has finished.
ToolResult runTool(const QString& program, const QStringList& args,
                   const QProcessEnvironment& environment = QProcessEnvironment::systemEnvironment(),
                   const std::function<void()>& whileRunning = {}) {
    ToolResult r;
    QProcess p;
    p.setProcessEnvironment(environment);
    p.start(program, args);
    if (!p.waitForStarted(30000)) {
        r.error = QStringLiteral("%1 could not be started: %2").arg(program, p.errorString());
        return r;
    }
    while (!p.waitForFinished(200)) {
        if (p.state() == QProcess::NotRunning)
            break;
        if (whileRunning)
            whileRunning();
    }
    r.output = QString::fromLocal8Bit(p.readAllStandardOutput());
    const QString stderrText = QString::fromLocal8Bit(p.readAllStandardError()).trimmed();
    if (p.exitStatus() != QProcess::NormalExit) {
        r.error = QStringLiteral("%1 stopped unexpectedly: %2")
                      .arg(program, stderrText.isEmpty() ? p.errorString() : stderrText);
        return r;
    }
    if (p.exitCode() != 0) {
        r.error = stderrText.isEmpty()
                      ? QStringLiteral("%1 failed with exit code %2.").arg(program).arg(p.exitCode())
                      : QStringLiteral("%1 failed: %2").arg(program, stderrText);
        return r;
    }
    r.ok = true;
    return r;
}

// The live database's own tables, in lower case.
QSet<QString> liveTables(Connection& c) {
    RecordSet rs = c.engine() == Engine::SQLite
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

// Empty when the backup holds every table the live database holds (and at least one), else
// why it is refused.
QString missingTables(const QSet<QString>& live, const QSet<QString>& backup) {
    if (backup.isEmpty())
        return QStringLiteral("it holds no tables");
    QStringList missing;
    for (const QString& name : live) {
        if (!backup.contains(name))
            missing << name;
    }
    if (missing.isEmpty())
        return {};
    missing.sort();
    const int shown = qMin<int>(missing.size(), 5);
    return QStringLiteral("it lacks the table%1 %2%3")
        .arg(missing.size() == 1 ? QString() : QStringLiteral("s"))
        .arg(missing.mid(0, shown).join(QStringLiteral(", ")))
        .arg(missing.size() > shown ? QStringLiteral(" and %1 more").arg(missing.size() - shown)
                                    : QString());
}

QString refusal(const QString& filePath, const QString& reason) {
    return QStringLiteral("The backup file %1 cannot be restored: %2.").arg(filePath, reason);
}

// Examines an SQLite backup opened read only; empty when it may be restored, else why not.
QString examineSqliteBackup(sqlite3* source, const QSet<QString>& live) {
    // The integrity check reads every page: a damaged or truncated file fails here.
    const auto unreadable = [source] {
        const QString why = QString::fromUtf8(sqlite3_errmsg(source));
        return sqlite3_errcode(source) == SQLITE_NOTADB ? QStringLiteral("it is not a database (%1)").arg(why)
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

    QSet<QString> tables;
    if (sqlite3_prepare_v2(source, "SELECT name FROM sqlite_master WHERE type = 'table'", -1, &st,
                           nullptr) != SQLITE_OK)
        return unreadable();
    while (sqlite3_step(st) == SQLITE_ROW)
        tables.insert(QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 0))).toLower());
    sqlite3_finalize(st);
    return missingTables(live, tables);
}

bool restoreSqlite(Connection& connection, const QString& filePath, QString* error, bool* refused) {
    sqlite3* target = sqliteHandle(connection);
    if (!target) {
        *error = QStringLiteral("The SQLite connection has no handle.");
        return false;
    }
    if (QFileInfo(filePath).size() == 0) {
        *error = refusal(filePath, QStringLiteral("it is empty"));
        *refused = true;
        return false;
    }
    const QSet<QString> live = liveTables(connection);
    sqlite3* source = nullptr;
    // Read only: the backup itself is never changed, not even by a journal left beside it.
    if (sqlite3_open_v2(QFile::encodeName(filePath).constData(), &source, SQLITE_OPEN_READONLY,
                        nullptr) != SQLITE_OK) {
        *error = refusal(filePath, QString::fromUtf8(sqlite3_errmsg(source)));
        *refused = true;
        sqlite3_close(source);
        return false;
    }
    const QString reason = examineSqliteBackup(source, live);
    bool ok = reason.isEmpty();
    if (!ok) {
        *error = refusal(filePath, reason);
        *refused = true;
    }
    if (ok)
        ok = copySqlite(source, target, QDeadlineTimer(restoreWaitSeconds(connection) * 1000), error);
    sqlite3_close(source);
    return ok;
}

bool restorePostgres(Connection& connection, const QString& filePath, QString* error, bool* refused) {
    // The archive's table of contents: pg_restore refuses what is not one of its archives.
    const ToolResult list = runTool(QStringLiteral("pg_restore"), {QStringLiteral("--list"), filePath});
    if (!list.ok) {
        *error = refusal(filePath, QStringLiteral("it is not a database backup (%1)").arg(list.error));
        *refused = true;
        return false;
    }
    // Lines such as "215; 1259 16386 TABLE public accounts owner" (not "TABLE DATA ...").
    static const QRegularExpression tableLine(
        QStringLiteral("^\\d+;\\s+\\d+\\s+\\d+\\s+TABLE\\s+(?!DATA\\s)\\S+\\s+(\\S+)"));
    QSet<QString> tables;
    for (const QString& line : list.output.split(QLatin1Char('\n'))) {
        const QRegularExpressionMatch m = tableLine.match(line.trimmed());
        if (m.hasMatch())
            tables.insert(m.captured(1).toLower());
    }
    const QString reason = missingTables(liveTables(connection), tables);
    if (!reason.isEmpty()) {
        *error = refusal(filePath, reason);
        *refused = true;
        return false;
    }

    // Dropping a table that another workstation's open transaction uses waits for its lock, and
    // an archive's restore turns the lock time-out off. So the restore is watched from this
    // connection: once its session has waited for a lock longer than the command time-out, its
    // statement is cancelled, and the single transaction takes everything back.
    static std::atomic<int> restoreCounter{0};
    const QString applicationName = QStringLiteral("medivane-restore-%1-%2")
                                        .arg(QCoreApplication::applicationPid())
                                        .arg(++restoreCounter);
    QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
    environment.insert(QStringLiteral("PGAPPNAME"), applicationName);
    const int waitMs = restoreWaitSeconds(connection) * 1000;
    QElapsedTimer waiting;
    bool cancelled = false;
    const auto watch = [&] {
        if (cancelled)
            return;
        try {
            const QVariant pid = connection.scalar(
                QStringLiteral("SELECT pid FROM pg_stat_activity WHERE application_name = ? "
                               "AND wait_event_type = 'Lock'"),
                {applicationName});
            if (pid.isNull()) {
                waiting.invalidate();
            } else if (!waiting.isValid()) {
                waiting.start();
            } else if (waiting.elapsed() >= waitMs) {
                connection.scalar(QStringLiteral("SELECT pg_cancel_backend(?)"), {pid.toInt()});
                cancelled = true;
            }
        } catch (const DbError&) {
        }
    };
    QStringList args = postgresArguments(connection.settings());
    args << QStringLiteral("--clean") << QStringLiteral("--if-exists")
         << QStringLiteral("--no-owner") << QStringLiteral("--single-transaction")
         << QStringLiteral("--exit-on-error")
         << QStringLiteral("--dbname=") + connection.settings().database << filePath;
    const ToolResult restored = runTool(QStringLiteral("pg_restore"), args, environment, watch);
    if (!restored.ok) {
        const bool busy = cancelled || restored.error.contains(QLatin1String("lock timeout"), Qt::CaseInsensitive);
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
bool checkRestored(Connection& connection, const QString& filePath, QString* error, QStringList* repairs) {
    for (const NamedCheck& c : restoreChecks()) {
        try {
            Transaction tx(connection);
            const QStringList mended = c.check(connection);
            tx.commit();
            if (repairs)
                *repairs << mended;
        } catch (const std::exception& e) {
            *error = QStringLiteral("The backup file %1 was restored, but checking the restored database "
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

QString restoreBusyText() { return QStringLiteral("Other workstations are using the database..."); }

bool backupDatabase(Connection& connection, const QString& filePath, QString* error) {
    QString ignored;
    if (!error)
        error = &ignored;
    error->clear();
    if (!connection.isOpen()) {
        *error = QStringLiteral("The database connection is not open.");
        return false;
    }
    const QString temporary = temporaryBeside(filePath, error);
    if (temporary.isEmpty())
        return false;

    if (connection.engine() == Engine::SQLite) {
        sqlite3* source = sqliteHandle(connection);
        sqlite3* target = nullptr;
        bool ok = source != nullptr;
        if (!ok)
            *error = QStringLiteral("The SQLite connection has no handle.");
        if (ok && sqlite3_open_v2(QFile::encodeName(temporary).constData(), &target,
                                  SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE,
                                  nullptr) != SQLITE_OK) {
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

    QStringList args = postgresArguments(connection.settings());
    args << QStringLiteral("--format=custom") << QStringLiteral("--file=") + temporary
         << QStringLiteral("--dbname=") + connection.settings().database;
    const ToolResult dumped = runTool(QStringLiteral("pg_dump"), args);
    if (!dumped.ok) {
        *error = dumped.error;
        removeTemporary(temporary);
        return false;
    }
    return moveIntoPlace(temporary, filePath, error);
}

bool restoreDatabase(Connection& connection, const QString& filePath, QString* error, QStringList* repairs,
                     bool* refusedFile) {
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
        const bool restored = connection.engine() == Engine::SQLite
                                  ? restoreSqlite(connection, filePath, error, refusedFile)
                                  : restorePostgres(connection, filePath, error, refusedFile);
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
