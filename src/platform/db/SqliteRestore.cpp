#include "platform/db/BackupIdentity.h"
#include "platform/db/BackupParts.h"
#include "platform/db/DeliveredSchema.h"
#include "platform/db/DiskSync.h"
#include "platform/db/Progress.h"
#include "platform/db/RecordSet.h"
#include "platform/db/RowStream.h"
#include "platform/db/SchemaLoader.h"
#include "platform/db/SqliteFile.h"
#include "platform/db/SqliteIndexAgreement.h"
#include "platform/db/Statistics.h"
#include "platform/db/Transaction.h"
#include "platform/db/WorkstationRights.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryFile>
#include <QThread>
#include <QUrl>

#include <sqlite3.h>

#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <future>
#include <iterator>
#include <optional>
#include <stdexcept>
#include <tuple>
#include <utility>
#include <vector>

// The restore of an SQLite backup: the file examined read only and compared with the delivered
// schema, its rows copied by statements of this program into a working database built from the
// delivered files (brought forward first by the steps since its schema version in a working file
// of their own), or a backup of this very database taken page for page; the working database then
// put in the live one's place: renamed over it when this connection is alone on the file, else by
// the engine's online backup.
namespace db {

namespace {

// What reading a file that another program is writing ran into, rather than a damage: the
// engine's "busy" and "locked", once the read waited its time.
bool busyReading(sqlite3* handle) {
    const int code = sqlite3_errcode(handle) & 0xff;
    return code == SQLITE_BUSY || code == SQLITE_LOCKED;
}

// The words of a backup file that another program kept writing while the restore waited for it.
QString backupBusyText(const QString& filePath) {
    return QStringLiteral("The backup file %1 is being written by another program. Please Try "
                          "Again In A Moment.")
        .arg(filePath);
}

// Why an SQLite file opened read only is not a sound database: empty when every page reads, and
// when the file could not be read for another program writing it (`busy` set then).
QString sqliteDamage(sqlite3* source, bool* busy) {
    // The quick check reads every page of every table and index: a damaged or truncated file
    // fails here. Whether each index agrees with its table is not asked: the restore builds the
    // indexes afresh from the rows it copies, but for a backup of this very database, whose
    // indexes are the ones the database kept itself.
    const auto unreadable = [source, busy] {
        if (busyReading(source)) {
            *busy = true;
            return QString();
        }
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

// The statistics of the tables of a backup of the delivered schema, whose rows the working
// database now holds (they steer the engine's plans, nothing else): measuring the rows again
// would take a long while. A backup without them is measured once restored.
void copySqliteStatistics(Connection& work, const AttachedReadOnly& from) {
    const QString held =
        QStringLiteral("SELECT COUNT(*) FROM %1.sqlite_master WHERE type = 'table' AND name = "
                       "'sqlite_stat1'")
            .arg(from.name());
    if (work.scalar(held).toInt() == 0 ||
        work.scalar(QStringLiteral("SELECT COUNT(*) FROM %1.sqlite_stat1").arg(from.name()))
                .toInt() == 0)
        return;
    // Makes the engine's table of them, measuring nothing else.
    work.execute(QStringLiteral("ANALYZE main.sqlite_master"));
    work.execute(QStringLiteral("DELETE FROM main.sqlite_stat1"));
    work.execute(QStringLiteral("INSERT INTO main.sqlite_stat1 (tbl, idx, stat) SELECT s.tbl, "
                                "s.idx, s.stat FROM %1.sqlite_stat1 s WHERE EXISTS (SELECT 1 FROM "
                                "main.sqlite_master m WHERE m.name = s.tbl AND m.type = 'table')")
                     .arg(from.name()));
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
    const auto columnsOf = [](sqlite3* handle) {
        TableColumns tables;
        for (const QString& table : sqliteProgramTables(handle))
            tables.append({table.toLower(), sqliteColumnTypes(handle, table)});
        return tables;
    };
    judgeBroughtForward(columnsOf(forward), columnsOf(fresh), version,
                        [&named](const QString& table, bool) { return !named.contains(table); });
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

// Whether an SQLite file is kept in the write-ahead log mode: its header says so (a plain copy of
// a database file in that mode, its log written into it), or its log lies beside it.
bool inWriteAheadLogMode(const QString& path) {
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return false;
    const QByteArray header = file.read(20);
    const bool marked = header.size() == 20 && header.startsWith("SQLite format 3") &&
                        (header.at(18) == 2 || header.at(19) == 2);
    return marked || QFileInfo(path + QStringLiteral("-wal")).size() > 0;
}

// The bytes of the file `from` written over the file `to`; why not, empty when they were.
QString copyBytes(const QString& from, const QString& to) {
    QFile in(from);
    QFile out(to);
    if (!in.open(QIODevice::ReadOnly))
        return in.errorString();
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate))
        return out.errorString();
    QByteArray block;
    while (!(block = in.read(1 << 20)).isEmpty()) {
        if (out.write(block) != block.size())
            return out.errorString();
        reportAlive();
    }
    return in.error() == QFileDevice::NoError ? QString() : in.errorString();
}

// The backup file as the restore reads it. A file in the write-ahead log mode cannot be read
// read only without the engine making files beside it (which stay there), and several readers
// opening it at once meet each other busy while one of them takes up its log: such a file is
// copied first, with its log when one lies beside it, into a file of the restore's own beside the
// live database, taken out of that mode there (its log written into it), and read from that copy.
// The file itself is never opened by the engine then. Any other file is read where it is.
class BackupToRead {
public:
    BackupToRead(const QString& filePath, const QString& livePath) : path_(filePath) {
        if (!inWriteAheadLogMode(filePath))
            return;
        copy_.emplace(livePath);
        if (copy_->path().isEmpty())
            throw DbError(
                QStringLiteral("The restore cannot make its working file: %1").arg(copy_->error()),
                QString());
        reportStep(QStringLiteral("Copying the backup file %1").arg(filePath));
        QString error = copyBytes(filePath, copy_->path());
        if (error.isEmpty() && QFileInfo(filePath + QStringLiteral("-wal")).size() > 0)
            error = copyBytes(filePath + QStringLiteral("-wal"),
                              copy_->path() + QStringLiteral("-wal"));
        if (!error.isEmpty())
            throw DbError(
                QStringLiteral("The backup file %1 cannot be read: %2").arg(filePath, error),
                QString());
        // What is no database, or is damaged, stays as it was copied, for the checks to name.
        sqlite3* handle = nullptr;
        if (sqlite3_open_v2(QFile::encodeName(copy_->path()).constData(), &handle,
                            SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK)
            sqlite3_exec(handle, "PRAGMA journal_mode = DELETE", nullptr, nullptr, nullptr);
        sqlite3_close(handle);
        path_ = copy_->path();
    }
    BackupToRead(const BackupToRead&) = delete;
    BackupToRead& operator=(const BackupToRead&) = delete;
    // The file to read: the backup file itself, or the restore's copy of it.
    const QString& path() const { return path_; }

private:
    std::optional<ScratchDatabase> copy_;
    QString path_;
};

// A working database file beside the live one, opened for the restore: no journal kept on disk,
// no wait for the disk; its pages as large as the live database's, which takes them over. Throws
// DbError when it cannot be made.
void openScratch(Connection& work, const ScratchDatabase& file, int pageSize) {
    if (file.path().isEmpty())
        throw DbError(
            QStringLiteral("The restore cannot make its working file: %1").arg(file.error()),
            QString());
    if (!work.openWorkingFile(file.path()))
        throw DbError(work.lastError(), QString());
    work.execute(QStringLiteral("PRAGMA page_size = %1").arg(pageSize));
    // The indexes are built afresh: sorted in memory (256 MiB of pages for the while), by helper
    // threads as well.
    work.execute(QStringLiteral("PRAGMA cache_size = -262144"));
    work.execute(QStringLiteral("PRAGMA temp_store = MEMORY"));
    work.execute(
        QStringLiteral("PRAGMA threads = %1").arg(std::clamp(QThread::idealThreadCount(), 1, 4)));
}

// Whether every page of an SQLite file reads (sqliteDamage), asked on a read-only connection of
// its own beside the rest of the restore, which reads the file meanwhile and is not put in place
// before the answer.
class DamageBeside {
public:
    explicit DamageBeside(const QString& path)
        : found_(std::async(std::launch::async, [path] {
              const ReadOnlySqlite file(path);
              bool busy = false;
              QString damage = file.handle() ? sqliteDamage(file.handle(), &busy) : file.error();
              return std::pair{damage, busy};
          })) {}
    DamageBeside(const DamageBeside&) = delete;
    DamageBeside& operator=(const DamageBeside&) = delete;
    // Why the file is not a sound database, once the check is done: empty when every page reads
    // (and when it could not be read for another program writing it: busy()). The work's
    // progress report hears that it is alive meanwhile.
    const QString& damage() {
        if (found_.valid()) {
            while (found_.wait_for(std::chrono::milliseconds(50)) != std::future_status::ready)
                reportAlive();
            std::tie(damage_, busy_) = found_.get();
        }
        return damage_;
    }
    // Whether another program kept writing the file while the check waited for it.
    bool busy() {
        damage();
        return busy_;
    }

private:
    std::future<std::pair<QString, bool>> found_;
    QString damage_;
    bool busy_ = false;
};

// A backup file examined, read only, and found to be what this program's backup writes: every
// page of it reads (DamageBeside), and it holds the delivered schema object by object and nothing
// beside it (no trigger, view or index of anyone else's), or, of an earlier schema version, what
// the steps since make, change or take away as that version had it. Throws RowsRefused naming what
// refuses it. Open until it goes out of scope.
class SqliteBackup {
public:
    // The file at `path`, which is the backup file `shown` or the restore's copy of it.
    SqliteBackup(const QString& path, const QString& shown) : path_(path), source_(path) {
        if (QFileInfo(path).size() == 0)
            throw RowsRefused(QStringLiteral("it is empty"));
        if (!source_.handle())
            throw RowsRefused(source_.error());
        reportStep(QStringLiteral("Checking the backup file %1").arg(shown));
        checking_.emplace(source_.handle());
        const QString dir = SchemaLoader::defaultDatabaseDir();
        const int delivered = SchemaLoader::deliveredVersion(dir);
        const QList<SchemaObject> objects = sqliteSchemaObjects(source_.handle());
        QString reason;
        version_ = sqliteFileVersion(source_.handle(), objects, delivered, &reason);
        if (!reason.isEmpty())
            throw RowsRefused(reason);
        if (version_ > delivered)
            throw RowsRefused(newerSchemaRefusal(version_, delivered));
        if (version_ < delivered)
            named_ = SchemaLoader::namesOfSteps(dir, version_, Engine::SQLite);
        reason = schemaDifference(withoutNamed(objects, named_),
                                  withoutNamed(deliveredSqliteSchema(), named_));
        if (reason.isEmpty() && !named_.isEmpty()) {
            // The steps record the version they bring the rows to in the table that holds it,
            // which a file of version 1 or later has as delivered (only the first step makes it).
            QSet<QString> forwardTables = named_;
            forwardTables.insert(QStringLiteral("sys_schemaversion"));
            earlier_ = earlierSqliteTables(source_.handle(), objects, forwardTables, &reason);
        }
        if (!reason.isEmpty())
            throw RowsRefused(reason);
    }
    SqliteBackup(const SqliteBackup&) = delete;
    SqliteBackup& operator=(const SqliteBackup&) = delete;

    const QString& path() const { return path_; }
    sqlite3* handle() const { return source_.handle(); }
    int version() const { return version_; }
    // Of an earlier schema version: the tables the steps since name, whose rows they bring
    // forward, and each of those the file holds with the statement that builds it as it stood.
    bool ofEarlierVersion() const { return !named_.isEmpty(); }
    const QSet<QString>& named() const { return named_; }
    const QList<std::pair<QString, QString>>& earlierTables() const { return earlier_; }

private:
    QString path_;
    ReadOnlySqlite source_;
    std::optional<AliveWhileBusy> checking_;
    int version_ = 0;
    QSet<QString> named_;
    QList<std::pair<QString, QString>> earlier_;
};

// The rows of the tables the steps change, of a backup of an earlier schema version, in a working
// file of their own: those tables built as they stood then, their rows copied, the steps since run
// over them. Nothing for a backup of the delivered version. Throws RowsRefused when the rows
// cannot be brought forward, DbError when the working file cannot be made.
class BroughtForward {
public:
    BroughtForward(const SqliteBackup& backup, const QString& livePath, int pageSize) {
        if (!backup.ofEarlierVersion())
            return;
        file_.emplace(livePath);
        openScratch(work_, *file_, pageSize);
        sqlite3* handle = static_cast<sqlite3*>(work_.nativeHandle());
        reportStep(QStringLiteral("Bringing the rows of the backup forward from its schema "
                                  "version %1")
                       .arg(backup.version()));
        const AliveWhileBusy bringing(handle);
        try {
            AttachedReadOnly from(work_, backup.path(), QStringLiteral("backup"));
            Transaction tx(work_);
            for (const auto& [table, statement] : backup.earlierTables()) {
                work_.execute(statement);
                copyAttachedTable(work_, from, table);
            }
            copySqliteSequences(backup.handle(), handle);
            tx.commit();
            from.detach();
            Transaction steps(work_);
            SchemaLoader::applySteps(work_, SchemaLoader::defaultDatabaseDir(), backup.version());
            steps.commit();
        } catch (const DbError& e) {
            throw RowsRefused(QStringLiteral("its rows cannot be brought forward from its schema "
                                             "version %1 (%2)")
                                  .arg(backup.version())
                                  .arg(e.message()));
        }
    }
    BroughtForward(const BroughtForward&) = delete;
    BroughtForward& operator=(const BroughtForward&) = delete;

    // The working file's connection; not open for a backup of the delivered version.
    Connection& connection() { return work_; }
    // The working file; none for a backup of the delivered version.
    const std::optional<ScratchDatabase>& file() const { return file_; }

private:
    std::optional<ScratchDatabase> file_;
    Connection work_;
};

// A backup whose pages the live database can take as they are: of its page size, encoding and
// vacuuming (one of an earlier version then brought forward in place).
bool pagesFitTheLiveDatabase(Connection& connection, const SqliteBackup& backup, int pageSize) {
    sqlite3* live = sqliteHandle(connection);
    return sqliteText(backup.handle(), QStringLiteral("PRAGMA page_size")) ==
               QString::number(pageSize) &&
           sqliteText(backup.handle(), QStringLiteral("PRAGMA auto_vacuum")) ==
               sqliteText(live, QStringLiteral("PRAGMA auto_vacuum")) &&
           sqliteText(backup.handle(), QStringLiteral("PRAGMA encoding")) ==
               sqliteText(live, QStringLiteral("PRAGMA encoding"));
}

// A backup of this very database (its identity) whose pages fit: its indexes are the ones this
// database kept, as trustworthy as the live database they were taken from (of an earlier
// version, those the steps since leave as they are).
bool isOwnBackup(Connection& connection, const SqliteBackup& backup, int pageSize) {
    const QString identity = databaseIdentity(connection);
    return !identity.isEmpty() && backupFileIdentity(connection, backup.path()) == identity &&
           pagesFitTheLiveDatabase(connection, backup, pageSize);
}

// Whether the indexes of a backup of another database agree with its tables
// (sqliteIndexDisagreement), asked on read-only connections of their own beside its copy and the
// work on the copy, the file held by a read of its own meanwhile so that nobody changes it between
// what they read and what the copy takes. Until they are found to agree, nothing the work on the
// copy found counts, and the copy does not take the live database's place.
class IndexAgreementBeside {
public:
    // `passOver`: the tables and indexes the restore makes afresh itself (madeAfresh).
    IndexAgreementBeside(const SqliteBackup& backup, const QSet<QString>& passOver)
        : handle_(backup.handle()) {
        open_ = sqlite3_exec(handle_, "BEGIN", nullptr, nullptr, nullptr) == SQLITE_OK;
        if (!open_ || sqlite3_exec(handle_, "SELECT COUNT(*) FROM sqlite_master", nullptr, nullptr,
                                   nullptr) != SQLITE_OK) {
            // Not held, not taken as it is.
            disagreement_ = QString::fromUtf8(sqlite3_errmsg(handle_));
            end();
            return;
        }
        const int readers = std::clamp(QThread::idealThreadCount() / 2, 1, 4);
        found_ = std::async(std::launch::async, [path = backup.path(), readers, passOver] {
            return sqliteIndexDisagreement(path, readers, passOver);
        });
    }
    ~IndexAgreementBeside() {
        if (found_.valid())
            found_.wait();
        end();
    }
    IndexAgreementBeside(const IndexAgreementBeside&) = delete;
    IndexAgreementBeside& operator=(const IndexAgreementBeside&) = delete;
    // Why the indexes cannot be taken as they are, once the readers are done: empty when they
    // agree. The file is let go then; the work's progress report hears that it is alive meanwhile.
    const QString& disagreement() {
        if (found_.valid()) {
            while (found_.wait_for(std::chrono::milliseconds(50)) != std::future_status::ready)
                reportAlive();
            disagreement_ = found_.get();
        }
        end();
        return disagreement_;
    }

private:
    void end() {
        if (open_)
            sqlite3_exec(handle_, "COMMIT", nullptr, nullptr, nullptr);
        open_ = false;
    }
    sqlite3* handle_;
    bool open_ = false;
    std::future<QString> found_;
    QString disagreement_;
};

// A backup of an earlier schema version taken page for page that could not be brought forward in
// place, and why: its rows are then brought forward as a rebuild brings them, whose words decide.
class NotBroughtInPlace : public std::runtime_error {
public:
    explicit NotBroughtInPlace(const QString& why)
        : std::runtime_error("not brought forward in place"), why_(why) {}
    const QString& why() const { return why_; }

private:
    QString why_;
};

// One object of the schema of an SQLite database as it keeps it (the engine's own and the
// indexes of the tables' own keys left out): its kind, name, table and statement.
struct HeldObject {
    QString type;
    QString name;
    QString table;
    QString sql;
};

QList<HeldObject> heldObjects(sqlite3* handle) {
    QList<HeldObject> out;
    SqliteStatement list(handle, QStringLiteral("SELECT type, name, tbl_name, sql FROM "
                                                "sqlite_master WHERE sql IS NOT NULL AND name "
                                                "NOT LIKE 'sqlite\\_%' ESCAPE '\\'"));
    while (list.step())
        out.append({list.text(0), list.text(1), list.text(2), list.text(3).trimmed()});
    return out;
}

// Drops each view, trigger or index of the working database that `drops` says; tables stay.
void dropHeld(Connection& work, const std::function<bool(const HeldObject&)>& drops) {
    for (const HeldObject& o : heldObjects(sqliteHandle(work)))
        if (o.type != QLatin1String("table") && drops(o))
            work.execute(
                QStringLiteral("DROP %1 IF EXISTS %2").arg(o.type.toUpper(), sqliteName(o.name)));
}

// The table `table` of the working database made again by `statement`, its rows moved into it
// by the columns the new one has; its indexes and triggers go with the old one. Nothing of what
// defined the old one (a default, a check) runs: the rows are only read from it.
void remakeTable(Connection& work, const QString& table, const QString& statement) {
    const QString held = sqliteName(QStringLiteral("medivane_earlier_") + table);
    // The other objects' statements are left as they stand: a rename rewrites none of them.
    work.execute(QStringLiteral("PRAGMA legacy_alter_table = ON"));
    work.execute(QStringLiteral("ALTER TABLE main.%1 RENAME TO %2").arg(sqliteName(table), held));
    work.execute(QStringLiteral("PRAGMA legacy_alter_table = OFF"));
    work.execute(statement);
    QStringList columns;
    for (const QString& c : sqliteColumnTypes(sqliteHandle(work), table))
        columns << sqliteName(c.section(QLatin1Char(' '), 0, 0));
    const QString list = columns.join(QStringLiteral(", "));
    work.execute(QStringLiteral("INSERT INTO main.%1 (%2) SELECT %2 FROM main.%3")
                     .arg(sqliteName(table), list, held));
    work.execute(QStringLiteral("DROP TABLE main.%1").arg(held));
}

// The text of each delivered table on SQLite, by its name in lower case.
QHash<QString, QString> deliveredTableTexts() {
    QHash<QString, QString> texts;
    for (const SchemaObject& o : deliveredSqliteSchema())
        if (o.kind == QLatin1String("table"))
            texts.insert(o.name, o.text);
    return texts;
}

// Of a backup of an earlier schema version, the tables and indexes a bringing forward in place
// makes afresh: the tables it makes again (those the steps name that the file defines otherwise
// than the delivered schema: their rows are only read, each into a table keyed as the file keys
// it, which refuses a key held twice), their indexes and those the steps name. Their definitions
// are the file's own, so that nothing judges or runs them.
QSet<QString> madeAfresh(const SqliteBackup& backup) {
    QSet<QString> remade;
    const QHash<QString, QString> delivered = deliveredTableTexts();
    for (const auto& [table, statement] : backup.earlierTables())
        if (statement != delivered.value(table))
            remade.insert(table);
    QSet<QString> out = remade;
    for (const HeldObject& o : heldObjects(backup.handle()))
        if (o.type == QLatin1String("index") &&
            (backup.named().contains(o.name.toLower()) || remade.contains(o.table.toLower())))
            out.insert(o.name.toLower());
    return out;
}

// The working database, a backup of an earlier schema version taken page for page, brought
// forward in place by the steps since its version, as the program brings a database forward when
// it opens it, inside the caller's transaction. Its schema was found to be the delivered one but
// for what the steps name; what of that it holds as its version had it is what a rebuild would
// not build: so every trigger and view is taken away first, and every index the steps name, and
// a table they name that it defines otherwise than the delivered schema is made again by its
// columns alone, its rows moved over (as a rebuild brings them forward). After the steps the
// working database is given the delivered schema's shape: a table still defined otherwise is made
// again by the delivered statement (its columns must be the delivered ones), an index otherwise
// built again, and the delivered views and triggers built anew; it must then be the delivered
// schema object by object. What the planner's statistics are to be taken of again: the tables
// made again and the indexes the others were given. Throws NotBroughtInPlace when it cannot be
// brought forward so.
QStringList bringForwardInPlace(Connection& work, const SqliteBackup& backup) {
    reportStep(QStringLiteral("Bringing the backup forward from its schema version %1")
                   .arg(backup.version()));
    const QString dir = SchemaLoader::defaultDatabaseDir();
    sqlite3* handle = sqliteHandle(work);
    const QSet<QString>& named = backup.named();
    const QHash<QString, QString> deliveredTables = deliveredTableTexts();
    QSet<QString> before;
    QSet<QString> remade;
    try {
        dropHeld(work, [&](const HeldObject& o) {
            return o.type != QLatin1String("index") || named.contains(o.name.toLower());
        });
        for (const auto& [table, statement] : backup.earlierTables())
            if (statement != deliveredTables.value(table)) {
                remakeTable(work, table, statement);
                remade.insert(table);
            }
        for (const HeldObject& o : heldObjects(handle))
            if (o.type == QLatin1String("index"))
                before.insert(o.name.toLower());
        SchemaLoader::applySteps(work, dir, backup.version());

        dropHeld(work, [](const HeldObject& o) { return o.type != QLatin1String("index"); });
        const QHash<QString, QString> statements =
            SchemaLoader::tableStatements(dir, Engine::SQLite);
        // As the schema is compared: the host name a database was built on is no part of it.
        QHash<QString, QString> heldTables;
        for (const SchemaObject& o : sqliteSchemaObjects(handle))
            if (o.kind == QLatin1String("table"))
                heldTables.insert(o.name, o.text);
        QSet<QString> held;
        for (const QString& table : sqliteProgramTables(handle)) {
            const QString name = table.toLower();
            held.insert(name);
            if (!deliveredTables.contains(name))
                throw NotBroughtInPlace(
                    QStringLiteral("it holds the table %1 brought forward").arg(name));
            if (heldTables.value(name) == deliveredTables.value(name))
                continue;
            QStringList theirs = sqliteColumnTypes(handle, table);
            QStringList mine = deliveredSqliteColumns().value(name);
            theirs.sort();
            mine.sort();
            if (theirs != mine)
                throw NotBroughtInPlace(
                    QStringLiteral("its table %1 brought forward holds other columns").arg(name));
            remakeTable(work, table, statements.value(name));
            remade.insert(name);
        }
        for (auto it = deliveredTables.cbegin(); it != deliveredTables.cend(); ++it)
            if (!held.contains(it.key()))
                throw NotBroughtInPlace(
                    QStringLiteral("it lacks the table %1 brought forward").arg(it.key()));
        QHash<QString, QString> deliveredIndexes;
        for (const SchemaObject& o : deliveredSqliteSchema())
            if (o.kind == QLatin1String("index"))
                deliveredIndexes.insert(o.name, o.text);
        dropHeld(work, [&](const HeldObject& o) {
            return deliveredIndexes.value(o.name.toLower()) != o.sql;
        });
        QSet<QString> indexes;
        for (const HeldObject& o : heldObjects(handle))
            indexes.insert(o.name.toLower());
        for (const SchemaLoader::Made& m : SchemaLoader::deliveredStatements(dir, Engine::SQLite))
            if ((m.kind == QLatin1String("index") && !indexes.contains(m.name)) ||
                m.kind == QLatin1String("view") || m.kind == QLatin1String("trigger")) {
                reportAlive();
                work.execute(m.sql);
            }
        if (const QString why =
                schemaDifference(sqliteSchemaObjects(handle), deliveredSqliteSchema());
            !why.isEmpty())
            throw NotBroughtInPlace(why);
        // The keys the backup's tables had given go on, those of the tables made again among them.
        copySqliteSequences(backup.handle(), handle);
    } catch (const DbError& e) {
        throw NotBroughtInPlace(e.message());
    }
    QStringList measure(remade.cbegin(), remade.cend());
    for (const HeldObject& o : heldObjects(handle))
        if (o.type == QLatin1String("index") && !before.contains(o.name.toLower()) &&
            !remade.contains(o.table.toLower()))
            measure << o.name;
    return measure;
}

// The backup taken page for page into the working database, as the backup took it from the live
// database: its schema is the delivered one object by object and every page of it reads (the
// quick check), and its indexes are the ones this database kept, or, of another database's
// backup, are being judged beside the work (IndexAgreementBeside), whose outcome counts only once
// they are found to agree. What a restore keeps of the live database is put back into it, and the
// rows are judged by the registered refusals, as after a rebuild; what the backup would have
// changed and was kept. Throws RowsRefused, DbError.
QStringList copyPagesAround(Connection& fresh, const SqliteBackup& backup,
                            const KeptLiveRows& kept) {
    reportStep(QStringLiteral("Copying the backup"));
    QString error;
    if (!copySqlite(backup.handle(), static_cast<sqlite3*>(fresh.nativeHandle()),
                    QDeadlineTimer(QDeadlineTimer::Forever), &error, kPagesPerStep))
        throw DbError(error, QString());
    Transaction tx(fresh);
    QStringList afresh;
    if (backup.ofEarlierVersion())
        afresh = bringForwardInPlace(fresh, backup);
    // The database is of the delivered version now, whatever the rows said, as a rebuild
    // records it (the steps since the file's version change nothing it holds).
    SchemaLoader::recordVersion(fresh,
                                SchemaLoader::deliveredVersion(SchemaLoader::defaultDatabaseDir()));
    const QStringList keptOverFile = kept.putBackAndJudge(fresh);
    tx.commit();
    // The planner's statistics of what was built afresh, where the file brought them for the rest
    // (else the whole database is measured once restored).
    if (fresh
            .scalar(QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE name = "
                                   "'sqlite_stat1'"))
            .toInt() > 0)
        for (const QString& measured : afresh)
            fresh.execute(QStringLiteral("ANALYZE main.%1").arg(sqliteName(measured)));
    return keptOverFile;
}

// The working database built from the delivered files around the rows of the backup, those of
// the tables the steps changed taken from the working file of `forward` where they were brought
// forward, with what a restore keeps of the live database put back; the indexes are built afresh
// from the rows. What the backup would have changed and was kept. Throws RowsRefused when the
// rows are not a backup's, DbError.
QStringList rebuildAround(Connection& fresh, const SqliteBackup& backup, BroughtForward& forward,
                          const KeptLiveRows& kept) {
    AttachedReadOnly fromBackup(fresh, backup.path(), QStringLiteral("backup"));
    std::optional<AttachedReadOnly> fromForward;
    if (forward.file())
        fromForward.emplace(fresh, forward.file()->path(), QStringLiteral("forward"));
    const QSet<QString>& named = backup.named();
    QStringList keptOverFile;
    Transaction tx(fresh);
    SchemaLoader::buildAround(fresh, SchemaLoader::defaultDatabaseDir(), [&] {
        sqlite3* built = static_cast<sqlite3*>(fresh.nativeHandle());
        sqlite3* brought = forward.connection().isOpen()
                               ? static_cast<sqlite3*>(forward.connection().nativeHandle())
                               : nullptr;
        if (brought)
            checkBroughtForward(brought, built, named, backup.version());
        const QStringList tables = sqliteProgramTables(built);
        for (qsizetype i = 0; i < tables.size(); ++i) {
            const QString& table = tables.at(i);
            reportStep(QStringLiteral("Copying the rows of the table %1 (%2 of %3)")
                           .arg(table)
                           .arg(i + 1)
                           .arg(tables.size()));
            copyAttachedTable(
                fresh, fromForward && named.contains(table.toLower()) ? *fromForward : fromBackup,
                table);
        }
        copySqliteSequences(backup.handle(), built);
        if (brought)
            copySqliteSequences(brought, built);
        else
            copySqliteStatistics(fresh, fromBackup);
        keptOverFile = kept.putBackAndJudge(fresh);
    });
    tx.commit();
    return keptOverFile;
}

// The restore checks of the working database at `path`, run beside the copy that puts it in place
// (which they are quicker than on their own, each reading the whole database), each on a
// connection of its own, all at once: the copy ends only once they are done, having copied again
// what they mended, and is given up when one fails. A check that failed beside another is run
// again alone before its failure counts (two that mend at once: one gives way to the other).
class ChecksBeside {
public:
    ChecksBeside(const QString& path, const QString& filePath, const RestoreOutcome& restored)
        : path_(path), filePath_(filePath), restored_(restored) {
        for (qsizetype i = 0; i < restoreCheckCount(); ++i)
            running_.push_back(std::async(std::launch::async, [this, i] { return run(i); }));
    }
    ChecksBeside(const ChecksBeside&) = delete;
    ChecksBeside& operator=(const ChecksBeside&) = delete;

    // Their outcome, once they are done, what each mended in the order of their registration; the
    // work's progress report hears that it is alive meanwhile.
    RestoreOutcome outcome() {
        RestoreOutcome checked = restored_;
        for (qsizetype i = 0; i < static_cast<qsizetype>(running_.size()); ++i) {
            std::future<RestoreOutcome>& check = running_.at(static_cast<size_t>(i));
            while (check.wait_for(std::chrono::milliseconds(50)) != std::future_status::ready)
                reportAlive();
            RestoreOutcome one = check.get();
            if (!one.done() && running_.size() > 1)
                one = run(i);
            if (!one.done())
                return one;
            checked.repairs << one.repairs;
        }
        return checked;
    }

private:
    RestoreOutcome run(qsizetype which) const {
        Connection checks;
        if (!checks.openWorkingFile(path_))
            return RestoreOutcome::failure(checks.lastError());
        try {
            // Each check reads every line: in memory after the first.
            checks.execute(QStringLiteral("PRAGMA cache_size = -262144"));
        } catch (const DbError& e) {
            return RestoreOutcome::failure(e.message());
        }
        return checkRestored(checks, filePath_, RestoreOutcome(), which);
    }

    const QString path_;
    const QString filePath_;
    const RestoreOutcome restored_;
    std::vector<std::future<RestoreOutcome>> running_;
};

// Whether the working file at `workingPath` can take the place of the live database at `livePath`
// by a rename: the live database one plain file of this user by one name, the working file beside
// it on the same file system.
bool renamableOver(const QString& livePath, const QString& workingPath) {
    struct stat live {};
    struct stat work {};
    return QFileInfo(livePath).isAbsolute() &&
           QFileInfo(livePath).absolutePath() == QFileInfo(workingPath).absolutePath() &&
           ::lstat(QFile::encodeName(livePath).constData(), &live) == 0 &&
           ::lstat(QFile::encodeName(workingPath).constData(), &work) == 0 &&
           S_ISREG(live.st_mode) && S_ISREG(work.st_mode) && live.st_nlink == 1 &&
           live.st_uid == ::geteuid() && live.st_dev == work.st_dev;
}

// The live database taken for this connection alone, or false: no other connection has the file
// open, of this program or of another workstation, and none reads or writes it until the
// connection is opened again (openAgain). Every connection holds the file in the write-ahead log
// mode, and the log is given up only by the last of them: here, asking nobody to wait, with the
// lock kept that it takes. The log is written into the database with it.
bool takeAlone(Connection& live) {
    // The program's own readers that wait for a stream: opened again when a stream wants one.
    ReleaseIdleReaders();
    live.clearPreparedStatements();
    sqlite3* handle = sqliteHandle(live);
    try {
        // A rollback journal's connections hold no lock between their statements: nothing tells.
        if (sqliteText(handle, QStringLiteral("PRAGMA journal_mode")) != QLatin1String("wal"))
            return false;
        sqlite3_busy_timeout(handle, 0);
        return sqlite3_exec(handle, "PRAGMA locking_mode = EXCLUSIVE", nullptr, nullptr, nullptr) ==
                   SQLITE_OK &&
               sqliteText(handle, QStringLiteral("PRAGMA journal_mode = DELETE")) ==
                   QLatin1String("delete");
    } catch (const DbError&) {
        return false;
    }
}

// The live connection opened again on the file at its path, as the program opens it, its
// time-outs kept. Throws DbError when it cannot be.
void openAgain(Connection& live) {
    const ConnectionSettings settings = live.settings();
    if (!live.open(settings))
        throw DbError(live.lastError(), QString());
}

// The working file, synced to the disk, renamed over the live database, which this connection
// holds alone (takeAlone): the live file as it was, or the working one whole, whenever the
// machine stops. False, the live database as it was, when it cannot be.
bool renameOver(Connection& live, const QString& workingPath) {
    const QString livePath = live.settings().database;
    struct stat was {};
    if (::stat(QFile::encodeName(livePath).constData(), &was) != 0 ||
        !syncFileToDisk(workingPath) ||
        ::chmod(QFile::encodeName(workingPath).constData(), was.st_mode & 07777) != 0)
        return false;
    // The connection writes nothing into the file it held once that is gone, not even the
    // statistics of its closing.
    sqlite3_exec(sqliteHandle(live), "PRAGMA query_only = ON", nullptr, nullptr, nullptr);
    if (std::rename(QFile::encodeName(workingPath).constData(),
                    QFile::encodeName(livePath).constData()) != 0) {
        sqlite3_exec(sqliteHandle(live), "PRAGMA query_only = OFF", nullptr, nullptr, nullptr);
        return false;
    }
    // The rename itself on the disk.
    syncFolderToDisk(QFileInfo(livePath).absolutePath());
    return true;
}

// The working database put in the live one's place as a whole, checked first: renamed over it
// when this connection has the live file alone, its pages synced to the disk beside the checks;
// else by the engine's online backup, which the checks run beside, waiting for other
// workstations at most the restore's wait. The checks' outcome; the live database as it was when
// one failed. The working connection is closed when the working file took the live one's place.
// When `agreed` is given, none, the live database as it was, unless it says so once the checks
// are under way. Throws DbError.
std::optional<RestoreOutcome> putInPlace(Connection& working, const QString& workingPath,
                                         Connection& live, const QString& filePath,
                                         const RestoreOutcome& restored,
                                         const std::function<bool()>& agreed) {
    reportStep(QStringLiteral("Putting the restored database in place"));
    // The pages the indexes were built in are let go for the checks' own.
    working.execute(QStringLiteral("PRAGMA cache_size = -16384"));
    const bool renamable = renamableOver(live.settings().database, workingPath);
    // Written without waiting for the disk: on it by the time the checks are done.
    std::future<bool> synced;
    if (renamable)
        synced =
            std::async(std::launch::async, [workingPath] { return syncFileToDisk(workingPath); });
    ChecksBeside checks(workingPath, filePath, restored);
    if (agreed && !agreed())
        return std::nullopt;
    std::optional<RestoreOutcome> checked;
    if (renamable && takeAlone(live)) {
        checked = checks.outcome();
        while (synced.wait_for(std::chrono::milliseconds(50)) != std::future_status::ready)
            reportAlive();
        synced.get();
        if (checked->done()) {
            working.close();
            if (renameOver(live, workingPath)) {
                openAgain(live);
                return *checked;
            }
            if (!working.openWorkingFile(workingPath))
                throw DbError(working.lastError(), QString());
        }
        // In the write-ahead log mode again, for the others too.
        openAgain(live);
        if (!checked->done())
            return *checked;
    } else if (renamable) {
        openAgain(live);
    }
    QString error;
    if (!copySqlite(sqliteHandle(working), sqliteHandle(live),
                    QDeadlineTimer(restoreWaitSeconds(live) * 1000), &error, kPagesPerStep, [&] {
                        if (!checked)
                            checked = checks.outcome();
                        return checked->done() ? QString() : checked->words;
                    })) {
        if (checked && !checked->done())
            return *checked;
        throw DbError(error, QString());
    }
    // The whole database went through the live one's write-ahead log: written into the database
    // now, and the log emptied, rather than at the next workstation's save.
    try {
        live.scalar(QStringLiteral("PRAGMA wal_checkpoint(TRUNCATE)"));
    } catch (const DbError&) {
        // Another reader holds the log: the engine writes it in at a later commit.
    }
    return *checked;
}

} // namespace

RestoreOutcome restoreSqlite(Connection& connection, const QString& filePath,
                             const RestoreOptions& options) {
    if (!sqliteHandle(connection))
        return RestoreOutcome::failure(QStringLiteral("The SQLite connection has no handle."));
    std::optional<BackupToRead> file;
    try {
        file.emplace(filePath, connection.settings().database);
    } catch (const DbError& e) {
        return RestoreOutcome::failure(e.message());
    }
    // Every page of the file read beside its examination and its copy; a damaged file is refused
    // as damaged, whatever else its reading ran into, and a file another program kept writing
    // while the restore waited for it is named so, never called damaged.
    DamageBeside damage(file->path());
    try {
        const SqliteBackup backup(file->path(), filePath);
        const int pageSize = connection.scalar(QStringLiteral("PRAGMA page_size")).toInt();
        const KeptLiveRows kept(connection, options);
        // Its pages are taken as they are (one of an earlier version then brought forward in
        // place by the steps since) when its indexes are this database's own, or, of another
        // database's backup, found to agree with its tables beside the work on the copy; else
        // the working database is built around its rows.
        const bool fits = pagesFitTheLiveDatabase(connection, backup, pageSize);
        const bool own = fits && isOwnBackup(connection, backup, pageSize);
        std::optional<IndexAgreementBeside> agreement;
        // In a rollback journal's mode, so that a read of it holds it as it is for the judge's
        // readers while it lasts.
        if (fits && !own &&
            sqliteText(backup.handle(), QStringLiteral("PRAGMA journal_mode")) !=
                QLatin1String("wal"))
            agreement.emplace(backup,
                              backup.ofEarlierVersion() ? madeAfresh(backup) : QSet<QString>());
        const auto agrees = [&agreement] { return agreement->disagreement().isEmpty(); };
        // None when the pages were taken and the indexes turned out not to agree.
        const auto restore = [&](bool whole) -> std::optional<RestoreOutcome> {
            // Of an earlier version, rebuilt: its rows brought forward first in a file of their
            // own.
            std::optional<BroughtForward> forward;
            if (!whole)
                forward.emplace(backup, connection.settings().database, pageSize);
            // A working database beside the live one, which then replaces it as a whole.
            const ScratchDatabase scratch(connection.settings().database);
            Connection fresh;
            openScratch(fresh, scratch, pageSize);
            RestoreOutcome done;
            {
                const AliveWhileBusy building(sqliteHandle(fresh));
                done.keptOverFile = whole ? copyPagesAround(fresh, backup, kept)
                                          : rebuildAround(fresh, backup, *forward, kept);
                if (const QString why = damage.damage(); !why.isEmpty())
                    throw RowsRefused(why);
                if (damage.busy())
                    throw DbError(backupBusyText(filePath), QString());
                reportStep(QStringLiteral("Measuring the restored tables"));
                analyseIfNeverAnalysed(fresh);
            }
            // Checked before it replaces the live database, which a check that fails leaves as
            // it was.
            return putInPlace(fresh, scratch.path(), connection, filePath, done,
                              whole && agreement ? std::function<bool()>(agrees)
                                                 : std::function<bool()>());
        };
        if (own || agreement) {
            try {
                if (std::optional<RestoreOutcome> taken = restore(true))
                    return *taken;
            } catch (const NotBroughtInPlace&) {
                // Brought forward as a rebuild brings it, whose words then decide.
                if (!damage.damage().isEmpty())
                    throw RowsRefused(damage.damage());
            } catch (const RowsRefused&) {
                // What the work on the copy ran into counts once the indexes agree.
                if (!agreement || !damage.damage().isEmpty() || agrees())
                    throw;
            } catch (const DbError&) {
                if (!agreement || !damage.damage().isEmpty() || agrees())
                    throw;
            }
        }
        return *restore(false);
    } catch (const RowsRefused& r) {
        const QString& why = damage.damage();
        if (why.isEmpty() && damage.busy())
            return RestoreOutcome::failure(backupBusyText(filePath));
        return RestoreOutcome::refusal(restoreRefusalText(filePath, why.isEmpty() ? r.why() : why));
    } catch (const DbError& e) {
        if (const QString& why = damage.damage(); !why.isEmpty())
            return RestoreOutcome::refusal(restoreRefusalText(filePath, why));
        if (damage.busy())
            return RestoreOutcome::failure(backupBusyText(filePath));
        return RestoreOutcome::failure(e.message());
    }
}

} // namespace db
