#include "platform/db/Backup.h"

#include "platform/db/BackupIdentity.h"
#include "platform/db/DeliveredSchema.h"
#include "platform/db/DumpArchive.h"
#include "platform/db/Progress.h"
#include "platform/db/RawRows.h"
#include "platform/db/RecordSet.h"
#include "platform/db/SchemaLoader.h"
#include "platform/db/SqliteFile.h"
#include "platform/db/Statistics.h"
#include "platform/db/Transaction.h"
#include "platform/db/WorkstationRights.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QProcess>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QSet>
#include <QSqlDriver>
#include <QTemporaryFile>
#include <QThread>
#include <QUrl>

#include <libpq-fe.h>
#include <sqlite3.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>

#include <sys/stat.h>

namespace db {

namespace {

// How long a restore waits for other workstations when the connection sets no time-out.
constexpr int kDefaultRestoreWaitSeconds = 30;
// The pages a restore copies between two signs of life: 16 MiB of pages of 4 KiB.
constexpr int kPagesPerStep = 4096;

sqlite3* sqliteHandle(Connection& c) {
    return c.engine() == Engine::SQLite ? static_cast<sqlite3*>(c.nativeHandle()) : nullptr;
}

// A backup whose rows turned out not to be what this program's backups hold: why.
class RowsRefused : public std::runtime_error {
public:
    explicit RowsRefused(const QString& why) : std::runtime_error("rows refused"), why_(why) {}
    const QString& why() const { return why_; }

private:
    QString why_;
};

int restoreWaitSeconds(const Connection& c) {
    return c.commandTimeout() > 0 ? c.commandTimeout() : kDefaultRestoreWaitSeconds;
}

// Copies database `from` into database `to` with the online backup; false with the reason. While
// the destination is locked elsewhere it keeps trying until `deadline` and then gives up with
// restoreBusyText(); the destination is then unchanged (the copy is one transaction there).
// `pagesPerStep` above 0 copies that many pages at a time, telling the work's progress report
// that it is alive between: only for a source nobody else writes meanwhile (a write by another
// connection starts the copy again).
bool copySqlite(sqlite3* from, sqlite3* to, const QDeadlineTimer& deadline, QString* error,
                int pagesPerStep = -1) {
    sqlite3_backup* b = sqlite3_backup_init(to, "main", from, "main");
    if (!b) {
        *error = QString::fromUtf8(sqlite3_errmsg(to));
        return false;
    }
    const int pages = pagesPerStep > 0 ? pagesPerStep : -1;
    int rc = sqlite3_backup_step(b, pages);
    while (rc == SQLITE_OK || rc == SQLITE_BUSY || rc == SQLITE_LOCKED) {
        if (rc != SQLITE_OK && deadline.hasExpired())
            break;
        if (rc == SQLITE_OK && pages > 0)
            reportAlive();
        else
            sqlite3_sleep(50);
        rc = sqlite3_backup_step(b, pages);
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

QString refusal(const QString& filePath, const QString& reason) {
    return QStringLiteral("The backup file %1 cannot be restored: %2.").arg(filePath, reason);
}

// Why an SQLite file opened read only is not a sound database: empty when every page reads.
QString sqliteDamage(sqlite3* source) {
    // The quick check reads every page of every table and index: a damaged or truncated file
    // fails here. Whether each index agrees with its table is not asked: the restore builds the
    // indexes afresh from the rows it copies, but for a backup of this very database, whose
    // indexes are the ones the database kept itself.
    const auto unreadable = [source] {
        const QString why = QString::fromUtf8(sqlite3_errmsg(source));
        return sqlite3_errcode(source) == SQLITE_NOTADB
                   ? QStringLiteral("it is not a database (%1)").arg(why)
                   : QStringLiteral("it is damaged (%1)").arg(why);
    };
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(source, "PRAGMA quick_check(20)", -1, &st, nullptr) != SQLITE_OK)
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

// A text quoted for SQLite as a name ("a""b").
QString sqliteName(const QString& name) {
    return delimitedIdentifier(name);
}

// What a one-value statement of a raw handle gives, as text.
QString sqliteText(sqlite3* handle, const QString& sql) {
    SqliteStatement read(handle, sql);
    return read.step() ? read.text(0) : QString();
}

// The tables of a database of this program as it names them (the engine's own left out).
QStringList sqliteProgramTables(sqlite3* handle) {
    QStringList tables;
    SqliteStatement list(handle,
                         QStringLiteral("SELECT name FROM sqlite_master WHERE type = 'table' AND "
                                        "name NOT LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY name"));
    while (list.step())
        tables << list.text(0);
    return tables;
}

// The columns of a table: "name type" of each, in lower case, in their order.
QStringList sqliteColumnTypes(sqlite3* handle, const QString& table) {
    QStringList columns;
    SqliteStatement info(handle, QStringLiteral("SELECT lower(name || ' ' || type) FROM "
                                                "pragma_table_info(?) ORDER BY cid"));
    sqlite3_bind_text(info.get(), 1, table.toUtf8().constData(), -1, SQLITE_TRANSIENT);
    while (info.step())
        columns << info.text(0);
    return columns;
}

// A database file attached read only to a working connection under `name`, for its rows to be
// copied by statements of this program; detached again with its scope. Nothing it defines (a
// trigger, a view, a default) takes part in a copy.
class AttachedReadOnly {
public:
    AttachedReadOnly(Connection& work, const QString& path, const QString& name)
        : work_(work), name_(name) {
        // A file name URI, so that the file is opened read only, whatever it is beside.
        const QString uri = QStringLiteral("file:") +
                            QString::fromLatin1(QUrl::toPercentEncoding(path, "/")) +
                            QStringLiteral("?mode=ro");
        work.execute(QStringLiteral("ATTACH DATABASE ? AS %1").arg(name), {uri});
        attached_ = true;
        auto* handle = static_cast<sqlite3*>(work.nativeHandle());
        if (sqlite3_db_readonly(handle, name.toUtf8().constData()) != 1)
            throw DbError(QStringLiteral("The file %1 cannot be opened read only.").arg(path),
                          QString());
    }
    ~AttachedReadOnly() {
        try {
            detach();
        } catch (const DbError&) {
            // The working connection is closed with it.
        }
    }
    AttachedReadOnly(const AttachedReadOnly&) = delete;
    AttachedReadOnly& operator=(const AttachedReadOnly&) = delete;
    const QString& name() const { return name_; }
    void detach() {
        if (!attached_)
            return;
        attached_ = false;
        work_.clearPreparedStatements();
        work_.execute(QStringLiteral("DETACH DATABASE %1").arg(name_));
    }

private:
    Connection& work_;
    QString name_;
    bool attached_ = false;
};

// The rows of `table` of the working connection's own database copied from the same table of an
// attached file, by the working table's columns, in one statement of this program.
void copyAttachedTable(Connection& work, const AttachedReadOnly& from, const QString& table) {
    QStringList columns;
    RecordSet info =
        work.query(QStringLiteral("SELECT name FROM pragma_table_info(?, 'main')"), {table});
    for (info.moveFirst(); !info.eof(); info.moveNext())
        columns << sqliteName(info.text(QStringLiteral("name")));
    const QString list = columns.join(QStringLiteral(", "));
    work.execute(QStringLiteral("INSERT INTO main.%1 (%2) SELECT %2 FROM %3.%1")
                     .arg(sqliteName(table), list, from.name()));
}

bool hasSqliteSequence(sqlite3* handle) {
    SqliteStatement known(handle, QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE "
                                                 "type = 'table' AND name = 'sqlite_sequence'"));
    return known.step() && sqlite3_column_int(known.get(), 0) > 0;
}

// The keys the tables of `source` had given (rows deleted since included) go on in `target` from
// where they stood there.
void copySqliteSequences(sqlite3* source, sqlite3* target) {
    if (!hasSqliteSequence(source) || !hasSqliteSequence(target))
        return;
    SqliteStatement given(source, QStringLiteral("SELECT name, seq FROM sqlite_sequence"));
    SqliteStatement raise(target, QStringLiteral("UPDATE sqlite_sequence SET seq = MAX(seq, ?2) "
                                                 "WHERE name = ?1"));
    SqliteStatement add(
        target, QStringLiteral("INSERT INTO sqlite_sequence (name, seq) SELECT ?1, ?2 WHERE "
                               "NOT EXISTS (SELECT 1 FROM sqlite_sequence WHERE name = ?1) "
                               "AND EXISTS (SELECT 1 FROM sqlite_master WHERE type = 'table' "
                               "AND name = ?1)"));
    while (given.step()) {
        if (sqlite3_column_type(given.get(), 1) != SQLITE_INTEGER)
            continue;
        for (SqliteStatement* s : {&raise, &add}) {
            sqlite3_bind_value(s->get(), 1, sqlite3_column_value(given.get(), 0));
            sqlite3_bind_int64(s->get(), 2, sqlite3_column_int64(given.get(), 1));
            s->step();
            sqlite3_reset(s->get());
        }
    }
}

// The schema version an SQLite file holds: 0 when it has no sys_SchemaVersion; the delivered
// version when that table is not the delivered one (the compare then names it), never reading it.
// Why the file is refused, in `why`, when the table holds a value that is no whole number of 0 or
// more, or no row.
int sqliteFileVersion(sqlite3* source, const QList<SchemaObject>& objects, int delivered,
                      QString* why) {
    const QString table = QStringLiteral("sys_schemaversion");
    const auto isTable = [&](const SchemaObject& o) {
        return o.kind == QLatin1String("table") && o.name == table;
    };
    const auto held = std::find_if(objects.cbegin(), objects.cend(), isTable);
    if (held == objects.cend())
        return 0;
    const QList<SchemaObject>& reference = deliveredSqliteSchema();
    const auto same = std::find_if(reference.cbegin(), reference.cend(), isTable);
    if (same == reference.cend() || same->text != held->text)
        return delivered;
    // Read as text: SQLite keeps a text that is no number in the column as it was given.
    SqliteStatement read(source,
                         QStringLiteral("SELECT CAST(Version AS TEXT) FROM sys_SchemaVersion"));
    int version = -1;
    while (read.step()) {
        const QVariant text =
            sqlite3_column_type(read.get(), 0) == SQLITE_NULL ? QVariant() : QVariant(read.text(0));
        const std::optional<int> one = schemaVersionOf(text);
        if (!one) {
            *why = QStringLiteral("it holds the schema version \"%1\", which is no whole number "
                                  "of 0 or more")
                       .arg(text.toString().left(40));
            return 0;
        }
        version = std::max(version, *one);
    }
    if (version < 0)
        *why = QStringLiteral("it holds no schema version");
    return std::max(version, 0);
}

// Of an SQLite file of an earlier schema version, each of its tables the steps since name
// (`named`), with the statement of this program that builds it as it stood then: the delivered
// one when the file defines it so, else its columns alone, each a delivered column of the table
// or one the steps name, of a plain name and type. Empty `why` when every one is so.
QList<std::pair<QString, QString>> earlierSqliteTables(sqlite3* source,
                                                       const QList<SchemaObject>& objects,
                                                       const QSet<QString>& named, QString* why) {
    static const QRegularExpression plainType(
        QStringLiteral("^([A-Za-z]+( [A-Za-z]+)*( ?\\([0-9]+(, ?[0-9]+)?\\))?)?$"));
    QHash<QString, QString> deliveredText;
    for (const SchemaObject& o : deliveredSqliteSchema())
        if (o.kind == QLatin1String("table"))
            deliveredText.insert(o.name, o.text);
    QList<std::pair<QString, QString>> out;
    for (const SchemaObject& o : objects) {
        if (o.kind != QLatin1String("table") || !named.contains(o.name))
            continue;
        if (deliveredText.value(o.name) == o.text) {
            out.append({o.name, o.text});
            continue;
        }
        const QString otherwise =
            QStringLiteral("it holds the table %1 defined otherwise than this program's backups "
                           "define it")
                .arg(o.name);
        if (!isPlainIdentifier(o.name) ||
            !o.text.startsWith(QLatin1String("CREATE TABLE "), Qt::CaseInsensitive)) {
            *why = otherwise;
            return {};
        }
        const QStringList deliveredColumns = deliveredSqliteColumns().value(o.name);
        const auto delivers = [&](const QString& column) {
            return std::any_of(
                deliveredColumns.cbegin(), deliveredColumns.cend(),
                [&](const QString& c) { return c.section(QLatin1Char(' '), 0, 0) == column; });
        };
        struct Column {
            QString name;
            QString type;
            int key;
        };
        QList<Column> columns;
        SqliteStatement info(source, QStringLiteral("SELECT name, type, pk, hidden FROM "
                                                    "pragma_table_xinfo(?) ORDER BY cid"));
        sqlite3_bind_text(info.get(), 1, o.name.toUtf8().constData(), -1, SQLITE_TRANSIENT);
        while (info.step()) {
            const Column c{info.text(0), info.text(1), sqlite3_column_int(info.get(), 2)};
            // A column the engine works out (a generated one) runs an expression of the file.
            if (sqlite3_column_int(info.get(), 3) != 0 || !isPlainIdentifier(c.name) ||
                !plainType.match(c.type).hasMatch()) {
                *why = otherwise;
                return {};
            }
            if (!delivers(c.name.toLower()) && !named.contains(c.name.toLower())) {
                *why = QStringLiteral("it holds the column %1 of the table %2, which this "
                                      "program's database does not have")
                           .arg(c.name.toLower(), o.name);
                return {};
            }
            columns.append(c);
        }
        if (columns.isEmpty()) {
            *why = otherwise;
            return {};
        }
        QList<Column> keys;
        std::copy_if(columns.cbegin(), columns.cend(), std::back_inserter(keys),
                     [](const Column& c) { return c.key > 0; });
        std::sort(keys.begin(), keys.end(),
                  [](const Column& a, const Column& b) { return a.key < b.key; });
        // A key of one INTEGER column stays the row's own number, as it was.
        const bool rowKey = keys.size() == 1 && keys.first().type.compare(QLatin1String("INTEGER"),
                                                                          Qt::CaseInsensitive) == 0;
        QStringList defined;
        for (const Column& c : columns)
            defined << sqliteName(c.name) +
                           (c.type.isEmpty() ? QString() : QLatin1Char(' ') + c.type) +
                           (rowKey && c.key > 0 ? QStringLiteral(" PRIMARY KEY") : QString());
        if (!rowKey && !keys.isEmpty()) {
            QStringList names;
            for (const Column& c : keys)
                names << sqliteName(c.name);
            defined << QStringLiteral("PRIMARY KEY (%1)").arg(names.join(QStringLiteral(", ")));
        }
        out.append({o.name, QStringLiteral("CREATE TABLE %1 (%2)")
                                .arg(sqliteName(o.name), defined.join(QStringLiteral(", ")))});
    }
    return out;
}

// The tables of `forward` the steps brought forward are to be the delivered ones of `fresh`,
// column by column, and it is to hold no other. Throws RowsRefused when they are not.
void checkBroughtForward(sqlite3* forward, sqlite3* fresh, const QSet<QString>& named,
                         int version) {
    const QString since =
        QStringLiteral("brought forward from its schema version %1, ").arg(version);
    QSet<QString> delivered;
    for (const QString& table : sqliteProgramTables(fresh))
        delivered.insert(table.toLower());
    for (const QString& table : sqliteProgramTables(forward))
        if (!delivered.contains(table.toLower()))
            throw RowsRefused(since + QStringLiteral("it holds the table %1, which this program's "
                                                     "database does not have")
                                          .arg(table.toLower()));
    for (const QString& table : sqliteProgramTables(fresh)) {
        if (!named.contains(table.toLower()))
            continue;
        QStringList mine = sqliteColumnTypes(forward, table);
        QStringList theirs = sqliteColumnTypes(fresh, table);
        if (mine.isEmpty())
            throw RowsRefused(since + QStringLiteral("it lacks the table %1").arg(table.toLower()));
        mine.sort();
        theirs.sort();
        if (mine != theirs)
            throw RowsRefused(since + QStringLiteral("its table %1 holds other columns than this "
                                                     "program's database does")
                                          .arg(table.toLower()));
    }
}

// A database file beside `livePath`, its user's alone, removed with whatever the engine wrote
// beside it when it goes out of scope.
class ScratchDatabase {
public:
    explicit ScratchDatabase(const QString& livePath) {
        const QFileInfo live(livePath);
        const QString folder = live.isAbsolute() && live.absoluteDir().exists()
                                   ? live.absolutePath()
                                   : QDir::tempPath();
        QTemporaryFile file(QDir(folder).filePath(
            QStringLiteral(".%1.restore-XXXXXX")
                .arg(live.fileName().isEmpty() ? QStringLiteral("database") : live.fileName())));
        file.setAutoRemove(false);
        if (file.open())
            path_ = file.fileName();
        else
            error_ = file.errorString();
    }
    ~ScratchDatabase() {
        if (!path_.isEmpty())
            removeTemporary(path_);
    }
    ScratchDatabase(const ScratchDatabase&) = delete;
    ScratchDatabase& operator=(const ScratchDatabase&) = delete;
    const QString& path() const { return path_; }
    const QString& error() const { return error_; }

private:
    QString path_;
    QString error_;
};

// The live rows a restore keeps: on PostgreSQL the sessions logged on now, and on both engines
// the passwords, put back for the employees the restored rows give none or an empty one (a
// backup of the workstations' role may not read them; a file whose administrator had none would
// let anyone set his first password): a restore never leaves a user without the password he had.
// A password stays with the employee of the same code and login name only (the administrator's
// always), never passing to another who was given the code in the backup.
struct KeptRows {
    QList<QVariantList> sessions;
    QList<QVariantList> passwords; // code, hash, login name
};

KeptRows keepLiveRows(Connection& live) {
    KeptRows kept;
    const auto has = [&](const char* table) {
        if (live.engine() == Engine::SQLite)
            return live.scalar(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = "
                                              "'table' AND lower(name) = ?"),
                               {QLatin1String(table)}, 0)
                       .toInt() > 0;
        return !live.scalar(QStringLiteral("SELECT to_regclass(?)"), {QLatin1String(table)})
                    .isNull();
    };
    if (live.engine() == Engine::PostgreSQL && has("sec_sessions")) {
        RecordSet rs = live.query(
            QStringLiteral("SELECT Token, EmployeeCode, ProcessID, LoggedOnAt FROM sec_Sessions"));
        for (rs.moveFirst(); !rs.eof(); rs.moveNext())
            kept.sessions.append({rs.value(0), rs.value(1), rs.value(2), rs.value(3)});
    }
    if (has("sec_passwords") && has("employees")) {
        RecordSet rs = live.query(
            QStringLiteral("SELECT p.EmployeeCode, p.Password, e.LoginName FROM sec_Passwords p "
                           "LEFT JOIN Employees e ON e.EmployeeCode = p.EmployeeCode WHERE "
                           "p.Password <> ''"));
        for (rs.moveFirst(); !rs.eof(); rs.moveNext())
            kept.passwords.append({rs.value(0), rs.value(1), rs.value(2)});
    }
    return kept;
}

// The sessions' tokens and the verifiers go back as bound values, never in a statement's text.
void putBackLiveRows(Connection& restored, const KeptRows& kept) {
    const auto run = [&restored](const QString& sql, const QVariantList& values) {
        readRaw(restored, Statement(sql, values), [](const RawRow&) {});
    };
    for (const QVariantList& s : kept.sessions)
        run(QStringLiteral("INSERT INTO sec_Sessions (Token, EmployeeCode, ProcessID, LoggedOnAt) "
                           "VALUES (?, ?, ?, ?)"),
            s);
    for (const QVariantList& p : kept.passwords) {
        run(QStringLiteral("UPDATE sec_Passwords SET Password = ? WHERE EmployeeCode = ? AND "
                           "Password = '' AND EXISTS (SELECT 1 FROM Employees e WHERE "
                           "e.EmployeeCode = sec_Passwords.EmployeeCode AND (e.EmployeeCode = 1 "
                           "OR e.LoginName = ?))"),
            {p.at(1), p.at(0), p.at(2)});
        run(QStringLiteral("INSERT INTO sec_Passwords (EmployeeCode, Password) SELECT "
                           "EmployeeCode, ? FROM Employees WHERE EmployeeCode = ? AND "
                           "(EmployeeCode = 1 OR LoginName = ?) AND NOT EXISTS (SELECT 1 FROM "
                           "sec_Passwords WHERE EmployeeCode = ?)"),
            {p.at(1), p.at(0), p.at(2), p.at(0)});
    }
}

// The checks the layers above register, by name in the order of their first registration.
template <typename Check> struct Named {
    QString name;
    Check check;
};

template <typename Check>
void registerNamed(QList<Named<Check>>& checks, const QString& name, Check check) {
    for (Named<Check>& c : checks) {
        if (c.name == name) {
            c.check = std::move(check);
            return;
        }
    }
    checks.append({name, std::move(check)});
}

QList<Named<RestoreRefusal>>& restoreRefusals() {
    static QList<Named<RestoreRefusal>> refusals;
    return refusals;
}

// The rows about to replace the live database's, the live passwords put back, checked by the
// registered refusals. Throws RowsRefused with the first refusal.
void checkRowsToRestore(Connection& restored, const KeptRows& kept) {
    putBackLiveRows(restored, kept);
    for (const Named<RestoreRefusal>& r : restoreRefusals())
        if (const QString why = r.check(restored); !why.isEmpty())
            throw RowsRefused(why);
}

// A working database file beside the live one, opened for the restore: no journal kept on disk,
// no wait for the disk; its pages as large as the live database's, which takes them over.
bool openWorkingFile(Connection& work, const ScratchDatabase& file, int pageSize, QString* error) {
    if (file.path().isEmpty()) {
        *error = QStringLiteral("The restore cannot make its working file: %1").arg(file.error());
        return false;
    }
    ConnectionSettings settings;
    settings.engine = Engine::SQLite;
    settings.database = file.path();
    if (!work.open(settings)) {
        *error = work.lastError();
        return false;
    }
    work.execute(QStringLiteral("PRAGMA journal_mode = MEMORY"));
    work.execute(QStringLiteral("PRAGMA synchronous = OFF"));
    work.execute(QStringLiteral("PRAGMA page_size = %1").arg(pageSize));
    // The indexes are built afresh: their rows sorted by helper threads as well.
    work.execute(
        QStringLiteral("PRAGMA threads = %1").arg(std::clamp(QThread::idealThreadCount(), 1, 4)));
    return true;
}

// The working database built from the delivered files around the rows of the backup at
// `filePath` (`source` opened read only), those of the tables the steps changed taken from the
// working file `forward` where they were brought forward, with the live database's backup
// settings put back. False with the reason (`refused` when the rows are not a backup's).
bool rebuildSqliteAround(Connection& fresh, const QString& filePath, sqlite3* source,
                         Connection& forward, const std::optional<ScratchDatabase>& forwardFile,
                         const QSet<QString>& named, int version,
                         const KeptBackupSettings& keptSettings, const KeptRows& kept,
                         QString* error, bool* refused) {
    const QString dir = SchemaLoader::defaultDatabaseDir();
    try {
        AttachedReadOnly fromBackup(fresh, filePath, QStringLiteral("backup"));
        std::optional<AttachedReadOnly> fromForward;
        if (forwardFile)
            fromForward.emplace(fresh, forwardFile->path(), QStringLiteral("forward"));
        Transaction tx(fresh);
        SchemaLoader::buildAround(fresh, dir, [&] {
            sqlite3* built = static_cast<sqlite3*>(fresh.nativeHandle());
            sqlite3* brought =
                forward.isOpen() ? static_cast<sqlite3*>(forward.nativeHandle()) : nullptr;
            if (brought)
                checkBroughtForward(brought, built, named, version);
            const QStringList tables = sqliteProgramTables(built);
            for (qsizetype i = 0; i < tables.size(); ++i) {
                const QString& table = tables.at(i);
                reportStep(QStringLiteral("Copying the rows of the table %1 (%2 of %3)")
                               .arg(table)
                               .arg(i + 1)
                               .arg(tables.size()));
                copyAttachedTable(fresh,
                                  fromForward && named.contains(table.toLower()) ? *fromForward
                                                                                 : fromBackup,
                                  table);
            }
            copySqliteSequences(source, built);
            if (brought)
                copySqliteSequences(brought, built);
            putBackBackupSettings(fresh, keptSettings);
            checkRowsToRestore(fresh, kept);
        });
        tx.commit();
    } catch (const RowsRefused& r) {
        *error = refusal(filePath, r.why());
        *refused = true;
        return false;
    }
    return true;
}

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
    reportStep(QStringLiteral("Checking the backup file %1").arg(filePath));
    const AliveWhileBusy checking(source.handle());
    if (const QString damage = sqliteDamage(source.handle()); !damage.isEmpty())
        return refuse(damage);

    // Only what this program's backup writes is restored: the delivered schema, object by object,
    // and nothing beside it (no trigger, view or index of anyone else's). A file of an earlier
    // schema version holds what the steps since make, change or take away as that version had it.
    const QString dir = SchemaLoader::defaultDatabaseDir();
    const int delivered = SchemaLoader::deliveredVersion(dir);
    const QList<SchemaObject> objects = sqliteSchemaObjects(source.handle());
    QString unreadable;
    const int version = sqliteFileVersion(source.handle(), objects, delivered, &unreadable);
    if (!unreadable.isEmpty())
        return refuse(unreadable);
    if (version > delivered)
        return refuse(QStringLiteral("it holds schema version %1, newer than this program, which "
                                     "knows schema version %2 at most")
                          .arg(version)
                          .arg(delivered));
    const QSet<QString> named = version < delivered
                                    ? SchemaLoader::namesOfSteps(dir, version, Engine::SQLite)
                                    : QSet<QString>{};
    QString reason = schemaDifference(withoutNamed(objects, named),
                                      withoutNamed(deliveredSqliteSchema(), named));
    QList<std::pair<QString, QString>> earlier;
    if (reason.isEmpty() && !named.isEmpty()) {
        // The steps record the version they bring the rows to in the table that holds it, which
        // a file of version 1 or later has as delivered (only the first step makes it).
        QSet<QString> forwardTables = named;
        forwardTables.insert(QStringLiteral("sys_schemaversion"));
        earlier = earlierSqliteTables(source.handle(), objects, forwardTables, &reason);
    }
    if (!reason.isEmpty())
        return refuse(reason);

    const int pageSize = connection.scalar(QStringLiteral("PRAGMA page_size")).toInt();
    const KeptBackupSettings keptSettings = keepBackupSettings(connection);
    const KeptRows kept = keepLiveRows(connection);
    // The rows of the tables the steps change, in a working file of their own: those tables built
    // as they stood then, their rows copied, the steps since run over them.
    std::optional<ScratchDatabase> forwardFile;
    Connection forward;
    if (!named.isEmpty()) {
        forwardFile.emplace(connection.settings().database);
        if (!openWorkingFile(forward, *forwardFile, pageSize, error))
            return false;
        sqlite3* handle = static_cast<sqlite3*>(forward.nativeHandle());
        reportStep(QStringLiteral("Bringing the rows of the backup forward from its schema "
                                  "version %1")
                       .arg(version));
        const AliveWhileBusy bringing(handle);
        try {
            AttachedReadOnly from(forward, filePath, QStringLiteral("backup"));
            Transaction tx(forward);
            for (const auto& [table, statement] : earlier) {
                forward.execute(statement);
                copyAttachedTable(forward, from, table);
            }
            copySqliteSequences(source.handle(), handle);
            tx.commit();
            from.detach();
            Transaction steps(forward);
            SchemaLoader::applySteps(forward, dir, version);
            steps.commit();
        } catch (const DbError& e) {
            return refuse(QStringLiteral("its rows cannot be brought forward from its schema "
                                         "version %1 (%2)")
                              .arg(version)
                              .arg(e.message()));
        }
    }

    // A working database beside the live one, which then replaces it as a whole.
    const ScratchDatabase scratch(connection.settings().database);
    Connection fresh;
    if (!openWorkingFile(fresh, scratch, pageSize, error))
        return false;
    sqlite3* working = static_cast<sqlite3*>(fresh.nativeHandle());
    // A backup of this very database (its identity) of the delivered version is taken page for
    // page, as the backup took it from the live database: its schema is the delivered one object
    // by object (above) and every page of it reads (the quick check), and its indexes are the
    // ones this database kept, as trustworthy as the live database they were taken from. The live
    // database's backup settings, sessions and passwords are put back into it, and the rows are
    // checked by the registered refusals, as after a rebuild.
    const QString identity = databaseIdentity(connection);
    const bool thisDatabase = named.isEmpty() && !identity.isEmpty() &&
                              backupFileIdentity(connection, filePath) == identity &&
                              sqliteText(source.handle(), QStringLiteral("PRAGMA page_size")) ==
                                  QString::number(pageSize) &&
                              sqliteText(source.handle(), QStringLiteral("PRAGMA encoding")) ==
                                  sqliteText(target, QStringLiteral("PRAGMA encoding"));
    const AliveWhileBusy building(working);
    if (thisDatabase) {
        reportStep(QStringLiteral("Copying the backup"));
        if (!copySqlite(source.handle(), working, QDeadlineTimer(QDeadlineTimer::Forever), error,
                        kPagesPerStep))
            return false;
        Transaction tx(fresh);
        putBackBackupSettings(fresh, keptSettings);
        try {
            checkRowsToRestore(fresh, kept);
        } catch (const RowsRefused& r) {
            return refuse(r.why());
        }
        tx.commit();
    } else {
        // Any other backup gives its rows only: the delivered schema is built from the delivered
        // files in the working database, the file's rows (those brought forward from the working
        // file) are copied into it by the program's own statements, and the indexes are built
        // afresh from them.
        if (!rebuildSqliteAround(fresh, filePath, source.handle(), forward, forwardFile, named,
                                 version, keptSettings, kept, error, refused))
            return false;
    }
    reportStep(QStringLiteral("Measuring the restored tables"));
    analyseIfNeverAnalysed(fresh);
    reportStep(QStringLiteral("Putting the restored database in place"));
    return copySqlite(working, target, QDeadlineTimer(restoreWaitSeconds(connection) * 1000), error,
                      kPagesPerStep);
}

// ---- PostgreSQL restore ----------------------------------------------------------------------

// The lines pg_restore writes around the rows themselves: its comments, the session settings and
// psql's guard against meta-commands. Anything else there is no part of a backup.
bool isFrameLine(const QString& line) {
    static const QRegularExpression frame(
        QStringLiteral("^(|--( .*)?|\\\\(un)?restrict [A-Za-z0-9]+|SET [a-z_]+ = "
                       "('[A-Za-z0-9_-]*'|[A-Za-z0-9_]+);|"
                       "SELECT pg_catalog\\.set_config\\('search_path', '', false\\);)$"));
    return frame.match(line).hasMatch();
}

// One COPY ... FROM STDIN of this program on the connection's own session, fed line by line.
class CopyIn {
public:
    CopyIn(Connection& connection, const QString& table, const QStringList& columns)
        : pg_(static_cast<PGconn*>(connection.nativeHandle())), table_(table) {
        // The COPY's start, and its end with the server's answer.
        connection.countRoundTrips(2);
        QStringList names;
        for (const QString& c : columns)
            names << delimitedIdentifier(c);
        const QByteArray sql =
            QStringLiteral("COPY %1 (%2) FROM STDIN")
                .arg(delimitedIdentifier(table), names.join(QStringLiteral(", ")))
                .toUtf8();
        PGresult* r = PQexec(pg_, sql.constData());
        const bool started = PQresultStatus(r) == PGRES_COPY_IN;
        if (!started)
            problem_ = serverText(r);
        PQclear(r);
        if (!started)
            throw DbError(problem_, QString::fromUtf8(sql));
    }
    ~CopyIn() {
        if (!ended_)
            end(QStringLiteral("The restore stopped."));
    }
    CopyIn(const CopyIn&) = delete;
    CopyIn& operator=(const CopyIn&) = delete;

    void line(const QByteArray& bytes) {
        if (!problem_.isEmpty())
            return;
        if (PQputCopyData(pg_, bytes.constData(), static_cast<int>(bytes.size())) != 1 ||
            PQputCopyData(pg_, "\n", 1) != 1)
            problem_ = QString::fromUtf8(PQerrorMessage(pg_)).trimmed();
    }
    // Ends the rows, as given up when `abandon` says why; empty when the server took them all,
    // else what it said.
    QString end(const QString& abandon = QString()) {
        ended_ = true;
        const QByteArray why = abandon.toUtf8();
        if (PQputCopyEnd(pg_, abandon.isEmpty() ? nullptr : why.constData()) != 1 &&
            problem_.isEmpty())
            problem_ = QString::fromUtf8(PQerrorMessage(pg_)).trimmed();
        while (PGresult* r = PQgetResult(pg_)) {
            if (PQresultStatus(r) != PGRES_COMMAND_OK && problem_.isEmpty())
                problem_ = serverText(r);
            PQclear(r);
        }
        return problem_;
    }

private:
    static QString serverText(const PGresult* r) {
        return QString::fromUtf8(PQresultErrorMessage(r)).trimmed();
    }

    PGconn* pg_;
    QString table_;
    QString problem_;
    bool ended_ = false;
};

// The archive's rows, read through pg_restore (which writes them out, never to a database) into
// this program's own COPY of each delivered table. What pg_restore writes around them is its own;
// a line of anything else refuses the archive. Empty when every row was taken, else why not.
QString loadArchiveRows(Connection& helper, const ArchivePlan& plan, const QString& archive) {
    static const QRegularExpression setvalLine(QStringLiteral(
        "^SELECT pg_catalog\\.setval\\('public\\.([a-z0-9_]+)', -?[0-9]+, (true|false)\\);$"));
    QString refused;
    QString table;
    std::unique_ptr<CopyIn> copy;
    const ToolResult read = runToolByLine(
        QStringLiteral("pg_restore"),
        {QStringLiteral("--data-only"), QStringLiteral("--file=-"), archive},
        QProcessEnvironment::systemEnvironment(), [&](const QByteArray& bytes) {
            if (copy) {
                if (bytes != "\\.") {
                    copy->line(bytes);
                    reportAlive();
                    return true;
                }
                const QString problem = copy->end();
                copy.reset();
                if (!problem.isEmpty()) {
                    refused = QStringLiteral("its rows of the table %1 cannot be taken (%2)")
                                  .arg(table, problem);
                    return false;
                }
                table.clear();
                return true;
            }
            const QString line = QString::fromUtf8(bytes);
            if (isFrameLine(line))
                return true;
            const QRegularExpressionMatch m = setvalLine.match(line);
            if (m.hasMatch() && plan.sequenceNext.contains(m.captured(1)))
                return true;
            table = plan.copyStatements.value(line);
            if (table.isEmpty()) {
                refused = QStringLiteral("it holds the statement \"%1\" among its rows")
                              .arg(line.left(80));
                return false;
            }
            reportStep(QStringLiteral("Copying the rows of the table %1").arg(table));
            copy = std::make_unique<CopyIn>(helper, table, plan.columns.value(table));
            return true;
        });
    if (copy) {
        copy->end(QStringLiteral("The rows end in the middle of a table."));
        copy.reset();
        if (refused.isEmpty())
            refused = read.ok
                          ? QStringLiteral("its rows end in the middle of the table %1").arg(table)
                          : QStringLiteral("its rows cannot be read (%1)").arg(read.error);
    }
    if (refused.isEmpty() && !read.ok)
        refused = QStringLiteral("its rows cannot be read (%1)").arg(read.error);
    return refused;
}

// Drops every table, view, sequence, function and type of the program in the connection's schema
// (what an extension brought stays), inside the caller's transaction.
void dropProgramObjects(Connection& helper) {
    const QString notExtension = QStringLiteral(
        "NOT EXISTS (SELECT 1 FROM pg_depend d WHERE d.classid = CAST('%1' AS regclass) AND "
        "d.objid = %2 AND d.deptype = 'e')");
    const QString inSchema = QStringLiteral("= CAST(current_schema() AS regnamespace)");
    const auto dropAll = [&](const QString& sql, const QString& pattern) {
        RecordSet rs = helper.query(sql);
        QStringList names;
        for (rs.moveFirst(); !rs.eof(); rs.moveNext())
            names << rs.text(QStringLiteral("Name"));
        for (const QString& name : names)
            helper.execute(pattern.arg(name));
    };
    for (const auto& [kinds, word] :
         {std::pair{"'v', 'm'", "VIEW"}, std::pair{"'r', 'p', 'f'", "TABLE"},
          std::pair{"'S'", "SEQUENCE"}}) {
        dropAll(QStringLiteral("SELECT CAST(c.oid AS regclass) AS Name FROM pg_class c WHERE "
                               "c.relnamespace %1 AND c.relkind IN (%2) AND %3")
                    .arg(inSchema, QLatin1String(kinds),
                         notExtension.arg(QStringLiteral("pg_class"), QStringLiteral("c.oid"))),
                QStringLiteral("DROP %1 IF EXISTS %2 CASCADE").arg(QLatin1String(word), "%1"));
    }
    dropAll(
        QStringLiteral("SELECT CAST(p.oid AS regprocedure) AS Name FROM pg_proc p WHERE "
                       "p.pronamespace %1 AND p.prokind IN ('f', 'p', 'w') AND %2")
            .arg(inSchema, notExtension.arg(QStringLiteral("pg_proc"), QStringLiteral("p.oid"))),
        QStringLiteral("DROP ROUTINE IF EXISTS %1 CASCADE"));
    dropAll(
        QStringLiteral("SELECT CAST(t.oid AS regtype) AS Name FROM pg_type t WHERE "
                       "t.typnamespace %1 AND (t.typtype IN ('d', 'e', 'r', 'm') OR "
                       "(t.typtype = 'c' AND (SELECT relkind FROM pg_class WHERE oid = "
                       "t.typrelid) = 'c')) AND %2")
            .arg(inSchema, notExtension.arg(QStringLiteral("pg_type"), QStringLiteral("t.oid"))),
        QStringLiteral("DROP TYPE IF EXISTS %1 CASCADE"));
}

// Every identity of the rebuilt tables goes on from where the archive's stood, and past its
// highest key.
void continueIdentities(Connection& helper, const ArchivePlan& plan) {
    RecordSet rs = helper.query(QStringLiteral(
        "SELECT table_name, column_name, pg_get_serial_sequence(quote_ident(table_name), "
        "column_name) AS Sequence FROM information_schema.columns WHERE table_schema = "
        "current_schema() AND is_identity = 'YES'"));
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        const QString table = rs.text(QStringLiteral("table_name"));
        const QString column = rs.text(QStringLiteral("column_name"));
        const QString sequence = rs.text(QStringLiteral("Sequence")).section(QLatin1Char('.'), -1);
        const qint64 given = plan.sequenceNext.value(sequence, 1);
        helper.execute(QStringLiteral("SELECT setval(CAST(? AS regclass), GREATEST(?, "
                                      "COALESCE((SELECT MAX(%1) FROM %2), 0) + 1), false)")
                           .arg(delimitedIdentifier(column), delimitedIdentifier(table)),
                       {rs.text(QStringLiteral("Sequence")), given});
    }
}

// The rows of an archive of an earlier schema version brought forward, inside the caller's
// transaction, in a schema of their own: its tables built as they stood then by statements of
// this program, its rows taken into them, what it holds as delivered built over them, then the
// steps since run over them. Returns the name of
// that schema. Throws RowsRefused for rows that are not a backup's, DbError on a failure.
QString bringArchiveForward(Connection& helper, const ArchivePlan& plan, const QString& archive,
                            const QString& dir) {
    static std::atomic<int> counter{0};
    const QString schema = QStringLiteral("medivane_forward_%1_%2")
                               .arg(QCoreApplication::applicationPid())
                               .arg(++counter);
    const QString searchPath =
        helper.scalar(QStringLiteral("SELECT current_setting('search_path')")).toString();
    helper.execute(QStringLiteral("CREATE SCHEMA %1").arg(schema));
    helper.execute(QStringLiteral("SELECT set_config('search_path', ?, true)"),
                   {schema + QStringLiteral(", public")});
    helper.clearPreparedStatements();
    for (const auto& [table, statement] : plan.earlierTables)
        helper.execute(statement);
    if (const QString refused = loadArchiveRows(helper, plan, archive); !refused.isEmpty())
        throw RowsRefused(refused);
    for (const QString& statement : plan.earlierObjects)
        helper.execute(statement);
    SchemaLoader::applySteps(helper, dir, plan.version);
    helper.execute(QStringLiteral("SELECT set_config('search_path', ?, true)"), {searchPath});
    helper.clearPreparedStatements();
    return schema;
}

// The rows brought forward in `schema` taken into the delivered tables just built in the
// connection's schema, each table's by its columns, once the tables there are the delivered ones
// column by column. The tables only the owner reads may be absent (a backup of the workstations'
// role lacks them). Throws RowsRefused when they are not.
void takeBroughtForward(Connection& helper, const QString& schema, int version) {
    RecordSet rs = helper.query(
        QStringLiteral("SELECT n.nspname = current_schema() AS Delivered, c.relname AS TableName, "
                       "a.attname AS ColumnName, format_type(a.atttypid, a.atttypmod) AS "
                       "TypeName FROM pg_class c JOIN pg_namespace n ON n.oid = c.relnamespace "
                       "JOIN pg_attribute a ON a.attrelid = c.oid WHERE n.nspname IN "
                       "(current_schema(), ?) AND c.relkind IN ('r', 'p') AND a.attnum > 0 AND "
                       "NOT a.attisdropped ORDER BY c.relname, a.attnum"),
        {schema});
    QMap<QString, QStringList> delivered;
    QMap<QString, QStringList> forward;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext())
        (rs.value(QStringLiteral("Delivered")).toBool()
             ? delivered
             : forward)[rs.text(QStringLiteral("TableName"))]
            .append(rs.text(QStringLiteral("ColumnName")) + QLatin1Char(' ') +
                    rs.text(QStringLiteral("TypeName")));
    const QString since =
        QStringLiteral("brought forward from its schema version %1, ").arg(version);
    for (auto it = forward.cbegin(); it != forward.cend(); ++it)
        if (!delivered.contains(it.key()))
            throw RowsRefused(since + QStringLiteral("it holds the table %1, which this program's "
                                                     "database does not have")
                                          .arg(it.key()));
    for (auto it = delivered.cbegin(); it != delivered.cend(); ++it) {
        const QString& table = it.key();
        if (!forward.contains(table)) {
            if (ownerOnlyTables().contains(table))
                continue;
            throw RowsRefused(since + QStringLiteral("it lacks the table %1").arg(table));
        }
        QStringList mine = forward.value(table);
        QStringList theirs = it.value();
        mine.sort();
        theirs.sort();
        if (mine != theirs)
            throw RowsRefused(since + QStringLiteral("its table %1 holds other columns than this "
                                                     "program's database does")
                                          .arg(table));
    }
    for (auto it = delivered.cbegin(); it != delivered.cend(); ++it) {
        if (!forward.contains(it.key()))
            continue;
        QStringList columns;
        for (const QString& c : it.value())
            columns << delimitedIdentifier(c.section(QLatin1Char(' '), 0, 0));
        const QString list = columns.join(QStringLiteral(", "));
        helper.execute(QStringLiteral("INSERT INTO %1 (%2) SELECT %2 FROM %3.%1")
                           .arg(delimitedIdentifier(it.key()), list, schema));
    }
}

// The live database built again from the delivered files around the archive's rows, inside the
// caller's transaction on `helper`: every object owned by the owner of the database (a superuser
// who restores acts as the owner for it), the workstations' roles given their rights again.
// Throws RowsRefused for rows that are not a backup's, DbError on a failure.
void rebuildFromArchive(Connection& helper, const ArchivePlan& plan, const QString& archive) {
    RecordSet who = helper.query(QStringLiteral(
        "SELECT pg_get_userbyid(d.datdba) AS Owner, r.rolsuper AS Super FROM pg_database d "
        "CROSS JOIN pg_roles r WHERE d.datname = current_database() AND r.rolname = current_user"));
    const QString owner = who.text(QStringLiteral("Owner"));
    const bool superuser = who.value(QStringLiteral("Super")).toBool();
    const KeptRows kept = keepLiveRows(helper);
    const KeptBackupSettings keptSettings = keepBackupSettings(helper);
    dropProgramObjects(helper);
    if (superuser && !owner.isEmpty())
        helper.execute(QStringLiteral("SELECT set_config('role', ?, true)"), {owner});
    const QString dir = SchemaLoader::defaultDatabaseDir();
    // The sessions and log-on challenges of a backup's time are none now (an archive the owner
    // took holds them); the live ones and the live passwords are put back.
    const auto checkRows = [&] {
        helper.execute(QStringLiteral("DELETE FROM sec_Sessions"));
        helper.execute(QStringLiteral("DELETE FROM sec_Challenges"));
        checkRowsToRestore(helper, kept);
    };
    if (plan.earlierTables.isEmpty()) {
        SchemaLoader::buildAround(helper, dir, [&] {
            if (const QString refused = loadArchiveRows(helper, plan, archive); !refused.isEmpty())
                throw RowsRefused(refused);
            putBackBackupSettings(helper, keptSettings);
            checkRows();
        });
    } else {
        const QString forward = bringArchiveForward(helper, plan, archive, dir);
        SchemaLoader::buildAround(helper, dir, [&] {
            takeBroughtForward(helper, forward, plan.version);
            putBackBackupSettings(helper, keptSettings);
            checkRows();
        });
        helper.execute(QStringLiteral("DROP SCHEMA %1 CASCADE").arg(forward));
    }
    continueIdentities(helper, plan);
    for (const QString& role : workstationRoles(helper))
        grantWorkstationRights(helper, role);
}

bool restorePostgres(Connection& connection, const QString& filePath, QString* error, bool* refused,
                     const RoleLogin& owner) {
    // A connection of its own, as the role the restore runs as: the delivered schema is built on it
    // for a moment to compare the archive with, and then the database again around the rows.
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
    reportStep(QStringLiteral("Checking the backup file %1").arg(filePath));
    const ArchivePlan plan = planArchiveRestore(helper, owner, filePath);
    if (!plan.refusal.isEmpty()) {
        *error = refusal(filePath, plan.refusal);
        *refused = true;
        return false;
    }
    try {
        Transaction tx(helper);
        // Dropping a table that another workstation's open transaction uses waits for its lock:
        // at most the command time-out, and then the whole restore is taken back.
        helper.execute(QStringLiteral("SELECT set_config('lock_timeout', ?, true)"),
                       {QStringLiteral("%1ms").arg(restoreWaitSeconds(connection) * 1000)});
        rebuildFromArchive(helper, plan, filePath);
        tx.commit();
    } catch (const RowsRefused& r) {
        *error = refusal(filePath, r.why());
        *refused = true;
        return false;
    } catch (const DbError& e) {
        *error = e.nativeCode() == QLatin1String("55P03") ? restoreBusyText()
                                                          : refusal(filePath, e.message());
        return false;
    }
    // The tables are new, and until autovacuum comes round to them the server plans every
    // statement without their sizes: a report then took the month's documents for one row and
    // read the whole chart of accounts once for each of them. They are measured now, after the
    // commit, so that a failure here leaves the restore whole.
    reportStep(QStringLiteral("Measuring the restored tables"));
    try {
        helper.execute(QStringLiteral("ANALYZE"));
    } catch (const DbError&) {
        // The server measures them itself later.
    }
    return true;
}

QList<Named<RestoreCheck>>& restoreChecks() {
    static QList<Named<RestoreCheck>> checks;
    return checks;
}

// The registered checks over the restored database; false with the reason when one fails.
bool checkRestored(Connection& connection, const QString& filePath, QString* error,
                   QStringList* repairs) {
    const AliveWhileBusy checking(sqliteHandle(connection));
    for (const Named<RestoreCheck>& c : restoreChecks()) {
        reportStep(QStringLiteral("Checking the restored %1").arg(c.name));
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

void registerRestoreRefusal(const QString& name, RestoreRefusal check) {
    registerNamed(restoreRefusals(), name, std::move(check));
}

void registerRestoreCheck(const QString& name, RestoreCheck check) {
    registerNamed(restoreChecks(), name, std::move(check));
}

QString restoreBusyText() {
    return QStringLiteral("Other workstations are using the database...");
}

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
    // The tables this login may not read (the workstations' role: the password hashes and the
    // sessions) are left out; a restore keeps the live database's.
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
        runTool(QStringLiteral("pg_dump"), args, QProcessEnvironment::systemEnvironment(),
                [] { reportAlive(); });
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
