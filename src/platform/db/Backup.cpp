#include "platform/db/Backup.h"

#include "platform/db/BackupIdentity.h"
#include "platform/db/BackupParts.h"
#include "platform/db/DiskSync.h"
#include "platform/db/Progress.h"
#include "platform/db/RecordSet.h"
#include "platform/db/SchemaLoader.h"
#include "platform/db/ToolRun.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcessEnvironment>
#include <QTemporaryFile>

#include <sqlite3.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include <sys/stat.h>

// The backup of both engines, to a file or a backup device; the restore is Restore.cpp's.
namespace db {

bool copySqlite(sqlite3* from, sqlite3* to, const QDeadlineTimer& deadline, QString* error,
                int pagesPerStep, const std::function<QString()>& beforeLastStep) {
    sqlite3_backup* b = sqlite3_backup_init(to, "main", from, "main");
    if (!b) {
        *error = QString::fromUtf8(sqlite3_errmsg(to));
        return false;
    }
    const int pages = pagesPerStep > 0 ? pagesPerStep : -1;
    // With a look before the last step, the copy first learns how many pages there are (a step of
    // no pages), so that no step ends it before the look.
    bool asked = !beforeLastStep;
    bool counted = false;
    int rc;
    while (true) {
        rc = sqlite3_backup_step(b, asked || counted ? pages : 0);
        if (rc != SQLITE_OK && rc != SQLITE_BUSY && rc != SQLITE_LOCKED)
            break;
        if (rc != SQLITE_OK) {
            if (deadline.hasExpired())
                break;
            sqlite3_sleep(50);
            continue;
        }
        counted = true;
        if (!asked && (pages < 0 || sqlite3_backup_remaining(b) <= pages)) {
            asked = true;
            if (const QString reason = beforeLastStep(); !reason.isEmpty()) {
                sqlite3_backup_finish(b);
                *error = reason;
                return false;
            }
        }
        if (pages > 0)
            reportAlive();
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

void removeTemporary(const QString& temporary) {
    for (const char* suffix : {"", "-journal", "-wal", "-shm"})
        QFile::remove(temporary + QLatin1String(suffix));
}

namespace {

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
    // rename() replaces the old backup in one step: there is never a moment without one. The new
    // file is on the disk before it takes the old one's name, so that a machine stopping then
    // leaves the old backup or the new one, whole.
    if (!syncFileToDisk(temporary)) {
        *error = QStringLiteral("Cannot write the backup to the disk at %1.").arg(filePath);
        removeTemporary(temporary);
        return false;
    }
    if (std::rename(QFile::encodeName(temporary).constData(),
                    QFile::encodeName(filePath).constData()) != 0) {
        *error = QStringLiteral("Cannot move the backup into place at %1.").arg(filePath);
        removeTemporary(temporary);
        return false;
    }
    removeTemporary(temporary); // what the engine left beside it, if anything
    syncFolderToDisk(QFileInfo(filePath).absolutePath());
    return true;
}

} // namespace

QString backupTargetProblem(Connection& connection, const QString& filePath) {
    // The device's file is named by a row of the database: an absolute path to a plain file in a
    // folder that exists, reached through no link and with no ".." in it, so that every
    // workstation writes the one file the path says and nothing else.
    const QString notThere = QStringLiteral("%1: no backup is written there.");
    if (!QDir::isAbsolutePath(filePath))
        return notThere.arg(
            QStringLiteral("The backup file %1 is not named by an absolute path").arg(filePath));
    if (filePath.split(QLatin1Char('/')).contains(QLatin1String("..")))
        return notThere.arg(
            QStringLiteral("The backup file %1 is named through \"..\"").arg(filePath));
    const QString folder = QFileInfo(filePath).absolutePath();
    if (!QFileInfo(folder).isDir())
        return QStringLiteral("The backup folder %1 does not exist on this workstation.")
            .arg(folder);
    if (QFileInfo(folder).canonicalFilePath() != QDir::cleanPath(folder))
        return notThere.arg(
            QStringLiteral("The backup folder %1 is reached through a link").arg(folder));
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
    if (!isBackupOfThisDatabase(connection, filePath))
        return QStringLiteral("The file %1 is not a backup of this database: it was left as it is.")
            .arg(filePath);
    return {};
}

QString backupDevicePath(Connection& connection, const QString& deviceName) {
    return connection
        .scalar(QStringLiteral("SELECT PhysicalPath FROM sys_BackupDevices WHERE DeviceName = ?"),
                {deviceName})
        .toString()
        .trimmed();
}

namespace {

// The device's file, or why a backup may not be written to it (empty `path` when there is none).
QString deviceFileProblem(Connection& connection, const QString& deviceName, QString* path) {
    *path = backupDevicePath(connection, deviceName);
    if (path->isEmpty())
        return QStringLiteral("The backup device \"%1\" is not defined.").arg(deviceName);
    // The path is a row of the database, which every workstation's backup writes to: it must
    // name the device's own file, and the file there must be a backup of this database
    // (backupDatabase refuses anything else there).
    const QString expected = deviceName.trimmed() + QStringLiteral(".BAK");
    if (QFileInfo(*path).fileName().compare(expected, Qt::CaseInsensitive) != 0)
        return QStringLiteral("The backup device \"%1\" names the file %2, not a file %3: no "
                              "backup is written there.")
            .arg(deviceName, *path, expected);
    return {};
}

// A backup to `path` with the command time-out lifted; why it failed, empty when it was taken.
QString backupWithoutTimeout(Connection& connection, const QString& path) {
    const int previousTimeout = connection.commandTimeout();
    connection.setCommandTimeout(0);
    QString error;
    const bool ok = backupDatabase(connection, path, &error);
    connection.setCommandTimeout(previousTimeout);
    return ok ? QString() : (error.isEmpty() ? QStringLiteral("Unknown error.") : error);
}

} // namespace

QString backupToDevice(Connection& connection, const QString& deviceName, QString* file) {
    QString path;
    const QString problem = deviceFileProblem(connection, deviceName, &path);
    if (file)
        *file = path;
    return problem.isEmpty() ? backupWithoutTimeout(connection, path) : problem;
}

QString versionBackupPath(const QString& devicePath, int version) {
    const QFileInfo device(devicePath);
    return device.dir().filePath(
        QStringLiteral("%1-version%2.BAK").arg(device.completeBaseName()).arg(version));
}

QString backupBeforeSteps(Connection& connection, const QString& deviceName, int version,
                          QString* file) {
    QString devicePath;
    if (const QString problem = deviceFileProblem(connection, deviceName, &devicePath);
        !problem.isEmpty())
        return problem;
    const QString path = versionBackupPath(devicePath, version);
    if (file)
        *file = path;
    return backupWithoutTimeout(connection, path);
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
        // A connection in a transaction holds the database's write lock (the schema's steps about
        // to run): the backup reads the database as last committed through a reader of its own.
        Connection reader;
        sqlite3* source = sqliteHandle(connection);
        if (connection.inTransaction()) {
            source = reader.openReader(connection.settings()) ? sqliteHandle(reader) : nullptr;
            if (!source) {
                *error = reader.lastError();
                removeTemporary(temporary);
                return false;
            }
        }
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
            ok = copySqlite(source, target, QDeadlineTimer(QDeadlineTimer::Forever), error,
                            connection.inTransaction() ? kPagesPerStep : -1);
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
    // The tables this login may not read (the workstations' role: those only the owner reads) are
    // left out; a restore keeps the live database's.
    try {
        RecordSet unreadable = connection.query(QStringLiteral(
            "SELECT c.relname FROM pg_class c WHERE c.relnamespace = CAST(current_schema() AS "
            "regnamespace) AND c.relkind IN ('r', 'p') AND NOT has_table_privilege(c.oid, "
            "'SELECT')"));
        for (unreadable.moveFirst(); !unreadable.eof(); unreadable.moveNext()) {
            const QString table = unreadable.text(QStringLiteral("relname"));
            if (isPlainIdentifier(table) && isPlainIdentifier(schema))
                args << QStringLiteral("--exclude-table=%1.%2").arg(schema, table);
        }
    } catch (const DbError& e) {
        *error = e.message();
        removeTemporary(temporary);
        return false;
    }
    const ToolResult dumped =
        runTool(QStringLiteral("pg_dump"), args, toolEnvironment(connection.settings()),
                [] { reportAlive(); });
    if (!dumped.ok) {
        *error = dumped.error;
        removeTemporary(temporary);
        return false;
    }
    return moveIntoPlace(temporary, filePath, error);
}

} // namespace db
