#include "platform/db/Backup.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSqlDriver>
#include <QTemporaryFile>

#include <sqlite3.h>

#include <cstdio>

namespace db {

namespace {

sqlite3* sqliteHandle(Connection& c) {
    QVariant v = c.database().driver()->handle();
    if (!v.isValid() || qstrcmp(v.typeName(), "sqlite3*") != 0)
        return nullptr;
    return *static_cast<sqlite3**>(v.data());
}

// Copies database `from` into database `to` with the online backup; false with the reason.
bool copySqlite(sqlite3* from, sqlite3* to, QString* error) {
    sqlite3_backup* b = sqlite3_backup_init(to, "main", from, "main");
    if (!b) {
        *error = QString::fromUtf8(sqlite3_errmsg(to));
        return false;
    }
    int rc = sqlite3_backup_step(b, -1);
    while (rc == SQLITE_OK || rc == SQLITE_BUSY || rc == SQLITE_LOCKED) {
        sqlite3_sleep(50);
        rc = sqlite3_backup_step(b, -1);
    }
    sqlite3_backup_finish(b);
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

// A temporary file name beside the target, so the final rename stays on one file system.
QString temporaryBeside(const QString& filePath, QString* error) {
    const QFileInfo target(filePath);
    const QDir dir = target.absoluteDir();
    if (!dir.exists()) {
        *error = QStringLiteral("The backup folder %1 does not exist.").arg(dir.absolutePath());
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
        QFile::remove(temporary);
        return false;
    }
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

bool runTool(const QString& program, const QStringList& args, QString* error) {
    QProcess p;
    p.setProcessChannelMode(QProcess::MergedChannels);
    p.start(program, args);
    if (!p.waitForStarted(30000)) {
        *error = QStringLiteral("%1 could not be started: %2").arg(program, p.errorString());
        return false;
    }
    p.waitForFinished(-1);
    const QString output = QString::fromLocal8Bit(p.readAll()).trimmed();
    if (p.exitStatus() != QProcess::NormalExit || p.exitCode() != 0) {
        *error = QStringLiteral("%1 failed: %2").arg(program, output);
        return false;
    }
    return true;
}

} // namespace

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
            ok = copySqlite(source, target, error);
        if (target)
            sqlite3_close(target);
        if (!ok) {
            QFile::remove(temporary);
            return false;
        }
        return moveIntoPlace(temporary, filePath, error);
    }

    QStringList args = postgresArguments(connection.settings());
    args << QStringLiteral("--format=custom") << QStringLiteral("--file=") + temporary
         << QStringLiteral("--dbname=") + connection.settings().database;
    if (!runTool(QStringLiteral("pg_dump"), args, error)) {
        QFile::remove(temporary);
        return false;
    }
    return moveIntoPlace(temporary, filePath, error);
}

bool restoreDatabase(Connection& connection, const QString& filePath, QString* error) {
    QString ignored;
    if (!error)
        error = &ignored;
    error->clear();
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

    if (connection.engine() == Engine::SQLite) {
        sqlite3* target = sqliteHandle(connection);
        sqlite3* source = nullptr;
        bool ok = target != nullptr;
        if (!ok)
            *error = QStringLiteral("The SQLite connection has no handle.");
        if (ok && sqlite3_open_v2(QFile::encodeName(filePath).constData(), &source,
                                  SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
            *error = QString::fromUtf8(sqlite3_errmsg(source));
            ok = false;
        }
        // Refuse a file that is not a database before anything of the live one is replaced.
        if (ok && sqlite3_exec(source, "SELECT count(*) FROM sqlite_master", nullptr, nullptr,
                               nullptr) != SQLITE_OK) {
            *error = QStringLiteral("%1 is not a database backup: %2")
                         .arg(filePath, QString::fromUtf8(sqlite3_errmsg(source)));
            ok = false;
        }
        if (ok)
            ok = copySqlite(source, target, error);
        if (source)
            sqlite3_close(source);
        return ok;
    }

    QStringList args = postgresArguments(connection.settings());
    args << QStringLiteral("--clean") << QStringLiteral("--if-exists")
         << QStringLiteral("--no-owner") << QStringLiteral("--single-transaction")
         << QStringLiteral("--dbname=") + connection.settings().database << filePath;
    return runTool(QStringLiteral("pg_restore"), args, error);
}

} // namespace db
