#include "platform/db/BackupIdentity.h"
#include "platform/db/BackupParts.h"
#include "platform/db/DeliveredSchema.h"
#include "platform/db/Progress.h"
#include "platform/db/RecordSet.h"
#include "platform/db/SchemaLoader.h"
#include "platform/db/SqliteFile.h"
#include "platform/db/Statistics.h"
#include "platform/db/Transaction.h"
#include "platform/db/WorkstationRights.h"

#include <QDeadlineTimer>
#include <QDir>
#include <QFileInfo>
#include <QHash>
#include <QRegularExpression>
#include <QSet>
#include <QTemporaryFile>
#include <QThread>
#include <QUrl>

#include <sqlite3.h>

#include <algorithm>
#include <iterator>
#include <optional>
#include <utility>

// The restore of an SQLite backup: the file examined read only and compared with the delivered
// schema, its rows copied by statements of this program into a working database built from the
// delivered files (brought forward first by the steps since its schema version in a working file
// of their own), or a backup of this very database taken page for page; the working database then
// put in the live one's place by the engine's online backup.
namespace db {

namespace {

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
// working file `forward` where they were brought forward, with what a restore keeps of the live
// database put back. False with the reason (`refused` when the rows are not a backup's).
bool rebuildSqliteAround(Connection& fresh, const QString& filePath, sqlite3* source,
                         Connection& forward, const std::optional<ScratchDatabase>& forwardFile,
                         const QSet<QString>& named, int version, const KeptLiveRows& kept,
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
            kept.putBackAndJudge(fresh);
        });
        tx.commit();
    } catch (const RowsRefused& r) {
        *error = restoreRefusalText(filePath, r.why());
        *refused = true;
        return false;
    }
    return true;
}

} // namespace

bool restoreSqlite(Connection& connection, const QString& filePath, QString* error, bool* refused) {
    sqlite3* target = sqliteHandle(connection);
    if (!target) {
        *error = QStringLiteral("The SQLite connection has no handle.");
        return false;
    }
    const auto refuse = [&](const QString& reason) {
        *error = restoreRefusalText(filePath, reason);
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
        return refuse(newerSchemaRefusal(version, delivered));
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
    const KeptLiveRows kept(connection);
    // The rows of the tables the steps change, in a working file of their own: those tables built
    // as they stood then, their rows copied, the steps since run over them.
    std::optional<ScratchDatabase> forwardFile;
    Connection forward;
    if (!named.isEmpty()) {
        forwardFile.emplace(connection.settings().database);
        if (!openWorkingFile(forward, *forwardFile, pageSize, error))
            return false;
        forward.leaveOutCommitSteps();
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
    // ones this database kept, as trustworthy as the live database they were taken from. What a
    // restore keeps of the live database is put back into it, and the rows are judged by the
    // registered refusals, as after a rebuild.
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
        try {
            kept.putBackAndJudge(fresh);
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
                                 version, kept, error, refused))
            return false;
    }
    reportStep(QStringLiteral("Measuring the restored tables"));
    analyseIfNeverAnalysed(fresh);
    reportStep(QStringLiteral("Putting the restored database in place"));
    return copySqlite(working, target, QDeadlineTimer(restoreWaitSeconds(connection) * 1000), error,
                      kPagesPerStep);
}

} // namespace db
