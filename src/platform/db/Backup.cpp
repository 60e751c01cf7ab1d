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

#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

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

namespace {

// The name of the user `uid` (the number where the system names none).
QString userName(uid_t uid) {
    if (const passwd* pw = getpwuid(uid); pw && pw->pw_name)
        return QString::fromLocal8Bit(pw->pw_name);
    return QString::number(uid);
}

// "it belongs to medivane2, who alone may read and write it (0700)", of what `st` describes.
QString ownerAndMode(const struct stat& st) {
    const unsigned mode = st.st_mode & 07777;
    const bool ownersAlone = (mode & 077) == 0;
    return QStringLiteral("it belongs to %1%2 (%3)")
        .arg(userName(st.st_uid),
             ownersAlone ? QStringLiteral(", who alone may read and write it") : QString(),
             QStringLiteral("0%1").arg(mode, 3, 8, QLatin1Char('0')));
}

QString troubled(BackupTrouble* trouble, BackupTrouble kind, const QString& words) {
    if (trouble)
        *trouble = kind;
    return words;
}

} // namespace

QString backupTargetProblem(Connection& connection, const QString& filePath,
                            BackupTrouble* trouble) {
    if (trouble)
        *trouble = BackupTrouble::None;
    // The device's file is named by a row of the database or by this workstation's entry: an
    // absolute path to a plain file in a folder that exists, reached through no link and with no
    // ".." in it, so that every backup writes the one file the path says and nothing else.
    const QString notThere = QStringLiteral("%1: no backup is written there.");
    if (!QDir::isAbsolutePath(filePath))
        return troubled(trouble, BackupTrouble::Folder,
                        notThere.arg(QStringLiteral("The backup file %1 is not named by an "
                                                    "absolute path")
                                         .arg(filePath)));
    if (filePath.split(QLatin1Char('/')).contains(QLatin1String("..")))
        return troubled(
            trouble, BackupTrouble::Folder,
            notThere.arg(
                QStringLiteral("The backup file %1 is named through \"..\"").arg(filePath)));
    const QString folder = QFileInfo(filePath).absolutePath();
    const QByteArray folderName = QFile::encodeName(folder);
    struct stat fs {};
    if (stat(folderName.constData(), &fs) != 0 && errno != ENOENT && errno != ENOTDIR)
        // A folder on the way this user may not pass: another user's home, say.
        return troubled(
            trouble, BackupTrouble::Folder,
            QStringLiteral("The backup folder %1 cannot be reached by this "
                           "workstation's user %2 (%3).")
                .arg(folder, userName(geteuid()), QString::fromLocal8Bit(std::strerror(errno))));
    if (!QFileInfo(folder).isDir())
        return troubled(
            trouble, BackupTrouble::Folder,
            QStringLiteral("The backup folder %1 does not exist on this workstation.").arg(folder));
    if (QFileInfo(folder).canonicalFilePath() != QDir::cleanPath(folder))
        return troubled(
            trouble, BackupTrouble::Folder,
            notThere.arg(
                QStringLiteral("The backup folder %1 is reached through a link").arg(folder)));
    // The new backup is made in the folder and renamed there: the user must write it.
    if (access(folderName.constData(), W_OK | X_OK) != 0)
        return troubled(trouble, BackupTrouble::Folder,
                        QStringLiteral("The backup folder %1 cannot be written by this "
                                       "workstation's user %2 (%3): %4.")
                            .arg(folder, userName(geteuid()),
                                 QString::fromLocal8Bit(std::strerror(errno)), ownerAndMode(fs)));
    struct stat st {};
    if (lstat(QFile::encodeName(filePath).constData(), &st) != 0) {
        if (errno == ENOENT)
            return {};
        return troubled(trouble, BackupTrouble::File,
                        QStringLiteral("The backup file %1 cannot be examined: %2")
                            .arg(filePath, QString::fromLocal8Bit(std::strerror(errno))));
    }
    // rename() would put the backup in the place of a link, a folder or a device: never.
    if (!S_ISREG(st.st_mode))
        return troubled(
            trouble, BackupTrouble::File,
            QStringLiteral("%1 is not a plain file: no backup is written there.").arg(filePath));
    // A file this user may not read tells nothing of whose backup it is: it is another user's,
    // not another database's.
    if (access(QFile::encodeName(filePath).constData(), R_OK) != 0) {
        const QString why = QString::fromLocal8Bit(std::strerror(errno));
        return troubled(trouble, BackupTrouble::File,
                        QStringLiteral("The backup file %1 cannot be read by this workstation's "
                                       "user %2 (%3): %4. It was left as it is.")
                            .arg(filePath, userName(geteuid()), why, ownerAndMode(st)));
    }
    if (!isBackupOfThisDatabase(connection, filePath))
        return troubled(
            trouble, BackupTrouble::OtherDatabase,
            QStringLiteral("The file %1 is not a backup of this database: it was left as it is.")
                .arg(filePath));
    return {};
}

QString backupDevicePath(Connection& connection, const QString& deviceName) {
    const QString stored =
        connection
            .scalar(
                QStringLiteral("SELECT PhysicalPath FROM sys_BackupDevices WHERE DeviceName = ?"),
                {deviceName})
            .toString()
            .trimmed();
    const QString folder = connection.settings().backupFolder.trimmed();
    if (stored.isEmpty() || folder.isEmpty())
        return stored;
    // The device's own file name, in this workstation's folder: its name is the device's, the
    // folder the workstation's.
    return QDir::cleanPath(folder + QLatin1Char('/') + QFileInfo(stored).fileName());
}

namespace {

// The device's file, or why a backup may not be written to it (empty `path` when there is none).
QString deviceFileProblem(Connection& connection, const QString& deviceName, QString* path,
                          BackupTrouble* trouble = nullptr) {
    *path = backupDevicePath(connection, deviceName);
    if (trouble)
        *trouble = path->isEmpty() ? BackupTrouble::Device : BackupTrouble::None;
    if (path->isEmpty())
        return QStringLiteral("The backup device \"%1\" is not defined.").arg(deviceName);
    // The path is a row of the database, which every workstation's backup writes to: it must
    // name the device's own file, and the file there must be a backup of this database
    // (backupDatabase refuses anything else there).
    const QString expected = deviceName.trimmed() + QStringLiteral(".BAK");
    if (QFileInfo(*path).fileName().compare(expected, Qt::CaseInsensitive) != 0)
        return troubled(
            trouble, BackupTrouble::Device,
            QStringLiteral("The backup device \"%1\" names the file %2, not a file %3: no "
                           "backup is written there.")
                .arg(deviceName, *path, expected));
    return {};
}

// A backup to `path` with the command time-out lifted; why it failed, empty when it was taken.
QString backupWithoutTimeout(Connection& connection, const QString& path,
                             BackupTrouble* trouble = nullptr) {
    const int previousTimeout = connection.commandTimeout();
    connection.setCommandTimeout(0);
    QString error;
    const bool ok = backupDatabase(connection, path, &error, trouble);
    connection.setCommandTimeout(previousTimeout);
    return ok ? QString() : (error.isEmpty() ? QStringLiteral("Unknown error.") : error);
}

} // namespace

QString backupToDevice(Connection& connection, const QString& deviceName, QString* file,
                       BackupTrouble* trouble) {
    QString path;
    const QString problem = deviceFileProblem(connection, deviceName, &path, trouble);
    if (file)
        *file = path;
    return problem.isEmpty() ? backupWithoutTimeout(connection, path, trouble) : problem;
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

bool backupDatabase(Connection& connection, const QString& filePath, QString* error,
                    BackupTrouble* trouble) {
    QString ignored;
    if (!error)
        error = &ignored;
    error->clear();
    BackupTrouble kind = BackupTrouble::None;
    if (!trouble)
        trouble = &kind;
    *trouble = BackupTrouble::Failed;
    if (!connection.isOpen()) {
        *error = QStringLiteral("The database connection is not open.");
        return false;
    }
    try {
        *error = backupTargetProblem(connection, filePath, trouble);
    } catch (const DbError& e) {
        *trouble = BackupTrouble::Failed;
        *error = e.message();
    }
    if (!error->isEmpty())
        return false;
    *trouble = BackupTrouble::Folder;
    const QString temporary = temporaryBeside(filePath, error);
    if (temporary.isEmpty())
        return false;
    // From here on the place was fine: what fails is the engine, the tool or the disk.
    *trouble = BackupTrouble::Failed;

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
        if (!moveIntoPlace(temporary, filePath, error))
            return false;
        *trouble = BackupTrouble::None;
        return true;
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
    if (!moveIntoPlace(temporary, filePath, error))
        return false;
    *trouble = BackupTrouble::None;
    return true;
}

} // namespace db
