#pragma once

#include "platform/db/Connection.h"

#include <QFile>
#include <QString>

#include <sqlite3.h>

namespace db {

// An SQLite file opened read only, closed with its scope: the file itself is never changed, not
// even by a journal left beside it (a backup examined or read before it is restored). A file
// another program is writing is waited for as a save waits for a lock, then its reads fail busy.
class ReadOnlySqlite {
public:
    explicit ReadOnlySqlite(const QString& path) {
        if (sqlite3_open_v2(QFile::encodeName(path).constData(), &handle_, SQLITE_OPEN_READONLY,
                            nullptr) != SQLITE_OK)
            error_ = QString::fromUtf8(sqlite3_errmsg(handle_));
        else
            sqlite3_busy_timeout(handle_, Connection::kLockWaitSeconds * 1000);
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

[[noreturn]] inline void throwSqlite(sqlite3* handle, const QString& sql) {
    throw DbError(QString::fromUtf8(sqlite3_errmsg(handle)), sql);
}

// One statement of a raw handle, finalized with its scope. Throws DbError when it cannot be
// prepared or a step fails.
class SqliteStatement {
public:
    SqliteStatement(sqlite3* handle, const QString& sql) : handle_(handle), sql_(sql) {
        if (sqlite3_prepare_v2(handle, sql.toUtf8().constData(), -1, &st_, nullptr) != SQLITE_OK)
            throwSqlite(handle, sql);
    }
    ~SqliteStatement() { sqlite3_finalize(st_); }
    SqliteStatement(const SqliteStatement&) = delete;
    SqliteStatement& operator=(const SqliteStatement&) = delete;
    sqlite3_stmt* get() const { return st_; }
    // The next row; false when there is none. Throws on failure.
    bool step() {
        const int rc = sqlite3_step(st_);
        if (rc == SQLITE_ROW)
            return true;
        if (rc != SQLITE_DONE)
            throwSqlite(handle_, sql_);
        return false;
    }
    QString text(int column) const {
        return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st_, column)));
    }

private:
    sqlite3* handle_;
    QString sql_;
    sqlite3_stmt* st_ = nullptr;
};

} // namespace db
