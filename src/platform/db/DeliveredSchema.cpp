#include "platform/db/DeliveredSchema.h"

#include "platform/db/DumpArchive.h"
#include "platform/db/RecordSet.h"
#include "platform/db/SchemaLoader.h"
#include "platform/db/WorkstationRights.h"

#include <QCoreApplication>
#include <QHash>
#include <QMap>
#include <QMutex>
#include <QMutexLocker>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QTemporaryFile>

#include <algorithm>

#include <sqlite3.h>

#include <atomic>
#include <map>
#include <optional>

namespace db {

namespace {

QString objectKey(const SchemaObject& o) {
    return o.kind + QLatin1Char('\t') + o.name;
}

// "the trigger tr_x on voucher" for what belongs to a table ("voucher tr_x"), else "the table x".
QString described(const SchemaObject& o) {
    const qsizetype space = o.name.indexOf(QLatin1Char(' '));
    if (space > 0)
        return QStringLiteral("the %1 %2 on %3")
            .arg(o.kind, o.name.mid(space + 1), o.name.left(space));
    return QStringLiteral("the %1 %2").arg(o.kind, o.name);
}

// "a", "a and b", "a, b and c", "a, b, c and 4 more".
QString listed(QStringList items) {
    items.sort();
    constexpr int kShown = 3;
    if (items.size() > kShown) {
        const qsizetype more = items.size() - kShown;
        items = items.mid(0, kShown);
        return items.join(QStringLiteral(", ")) + QStringLiteral(" and %1 more").arg(more);
    }
    if (items.size() == 1)
        return items.first();
    const QString last = items.takeLast();
    return items.join(QStringLiteral(", ")) + QStringLiteral(" and ") + last;
}

// The first line of `held` that `delivered` has nowhere (a list's commas aside): what an object
// defined otherwise holds.
QString firstNewLine(const QString& held, const QString& delivered) {
    const auto plain = [](QString line) {
        line = line.trimmed();
        if (line.endsWith(QLatin1Char(',')))
            line.chop(1);
        return line;
    };
    QSet<QString> known;
    for (const QString& line : delivered.split(QLatin1Char('\n')))
        known.insert(plain(line));
    for (const QString& line : held.split(QLatin1Char('\n'))) {
        const QString p = plain(line);
        if (!p.isEmpty() && !known.contains(p))
            return p.left(80);
    }
    return {};
}

} // namespace

QString schemaDifference(const QList<SchemaObject>& backup, const QList<SchemaObject>& delivered) {
    QMap<QString, const SchemaObject*> held;
    QStringList twice;
    bool anyTable = false;
    for (const SchemaObject& o : backup) {
        anyTable = anyTable || o.kind == QLatin1String("table");
        const QString key = objectKey(o);
        if (held.contains(key))
            twice << described(o);
        held.insert(key, &o);
    }
    if (!anyTable)
        return QStringLiteral("it holds no tables");

    QStringList missingTables, missing, different;
    QString differingLine;
    QSet<QString> known;
    for (const SchemaObject& o : delivered) {
        const QString key = objectKey(o);
        known.insert(key);
        const SchemaObject* b = held.value(key);
        if (!b && o.kind == QLatin1String("table")) {
            missingTables << o.name;
        } else if (!b) {
            missing << described(o);
        } else if (b->text != o.text && (o.otherText.isEmpty() || b->text != o.otherText)) {
            different << described(o);
            if (differingLine.isEmpty())
                differingLine = firstNewLine(b->text, o.text);
        }
    }
    if (!missingTables.isEmpty())
        return QStringLiteral("it lacks the table%1 %2")
            .arg(missingTables.size() == 1 ? QString() : QStringLiteral("s"),
                 listed(missingTables));
    QStringList extra;
    for (const SchemaObject& o : backup)
        if (!known.contains(objectKey(o)))
            extra << described(o);
    if (!extra.isEmpty())
        return QStringLiteral("it holds %1, which this program's database does not have")
            .arg(listed(extra));
    if (!twice.isEmpty())
        return QStringLiteral("it holds %1 twice").arg(listed(twice));
    if (!different.isEmpty())
        return QStringLiteral(
                   "it holds %1 defined otherwise than this program's database defines %2%3")
            .arg(listed(different),
                 different.size() == 1 ? QStringLiteral("it") : QStringLiteral("them"),
                 differingLine.isEmpty() ? QString()
                                         : QStringLiteral(": \"%1\"").arg(differingLine));
    if (!missing.isEmpty())
        return QStringLiteral("it lacks %1").arg(listed(missing));
    return {};
}

// ---- SQLite ----------------------------------------------------------------------------------

QList<SchemaObject> sqliteSchemaObjects(sqlite3* handle) {
    // The workstation's host name stands in the default of the HostName columns of the database
    // that the loader built there; it is no part of what the schema is.
    static const QRegularExpression hostDefault(
        QStringLiteral("(HostName\\s+TEXT\\s+COLLATE\\s+NOCASE\\s+DEFAULT\\s+)'(?:[^']|'')*'"),
        QRegularExpression::CaseInsensitiveOption);
    QList<SchemaObject> out;
    sqlite3_stmt* st = nullptr;
    // The engine's own objects follow from the rest or from ANALYZE: the table of the keys
    // given (sqlite_sequence), the statistics' tables and the indexes of the tables' own keys
    // (which have no statement). Anything else is compared, whatever its name: a trigger or a
    // view named sqlite_... (written into the schema table by hand) loads and runs as any other.
    if (sqlite3_prepare_v2(
            handle,
            "SELECT type, name, COALESCE(sql, '') FROM sqlite_master WHERE NOT ("
            "(type = 'table' AND name IN ('sqlite_sequence', 'sqlite_stat1', 'sqlite_stat2', "
            "'sqlite_stat3', 'sqlite_stat4')) OR "
            "(type = 'index' AND sql IS NULL AND name LIKE 'sqlite\\_autoindex\\_%' ESCAPE '\\'))",
            -1, &st, nullptr) != SQLITE_OK)
        throw DbError(QString::fromUtf8(sqlite3_errmsg(handle)), QStringLiteral("sqlite_master"));
    const auto text = [st](int column) {
        return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, column)));
    };
    int rc;
    while ((rc = sqlite3_step(st)) == SQLITE_ROW) {
        QString sql = text(2).trimmed();
        sql.replace(hostDefault, QStringLiteral("\\1''"));
        out.append({text(0).toLower(), text(1).toLower(), sql});
    }
    sqlite3_finalize(st);
    if (rc != SQLITE_DONE)
        throw DbError(QString::fromUtf8(sqlite3_errmsg(handle)), QStringLiteral("sqlite_master"));
    return out;
}

namespace {

QString deliveredDir() {
    const QString dir = SchemaLoader::defaultDatabaseDir();
    if (dir.isEmpty())
        throw DbError(
            QStringLiteral(
                "The delivered database files were not found, so no backup can be checked "
                "against them."),
            QString());
    return dir;
}

QMutex& referenceMutex() {
    static QMutex mutex;
    return mutex;
}

} // namespace

namespace {

// The delivered schema on SQLite, built once per program in a database in memory.
struct SqliteReference {
    QList<SchemaObject> objects;
    QHash<QString, QStringList> columns;
};

const SqliteReference& sqliteReference() {
    QMutexLocker lock(&referenceMutex());
    static std::optional<SqliteReference> reference;
    if (!reference) {
        Connection memory;
        ConnectionSettings s;
        s.engine = Engine::SQLite;
        s.database = QStringLiteral(":memory:");
        if (!memory.open(s))
            throw DbError(memory.lastError(), QString());
        SchemaLoader::load(memory, deliveredDir());
        SqliteReference r;
        r.objects = sqliteSchemaObjects(static_cast<sqlite3*>(memory.nativeHandle()));
        RecordSet rs = memory.query(QStringLiteral(
            "SELECT lower(m.name) AS TableName, lower(p.name || ' ' || p.type) AS ColumnType FROM "
            "sqlite_master m, pragma_table_info(m.name) p WHERE m.type = 'table' AND m.name NOT "
            "LIKE 'sqlite\\_%' ESCAPE '\\' ORDER BY m.name, p.cid"));
        for (rs.moveFirst(); !rs.eof(); rs.moveNext())
            r.columns[rs.text(QStringLiteral("TableName"))].append(
                rs.text(QStringLiteral("ColumnType")));
        reference = std::move(r);
    }
    return *reference;
}

} // namespace

const QList<SchemaObject>& deliveredSqliteSchema() {
    return sqliteReference().objects;
}

const QHash<QString, QStringList>& deliveredSqliteColumns() {
    return sqliteReference().columns;
}

QString ownName(const SchemaObject& object) {
    if (const qsizetype paren = object.name.indexOf(QLatin1Char('(')); paren >= 0)
        return object.name.left(paren);
    return object.name.section(QLatin1Char(' '), -1);
}

QString newerSchemaRefusal(int version, int delivered) {
    return QStringLiteral("it holds schema version %1, newer than this program, which knows schema "
                          "version %2 at most")
        .arg(version)
        .arg(delivered);
}

QList<SchemaObject> withoutNamed(const QList<SchemaObject>& objects, const QSet<QString>& names) {
    if (names.isEmpty())
        return objects;
    QList<SchemaObject> out;
    for (const SchemaObject& o : objects)
        if (!names.contains(ownName(o)))
            out.append(o);
    return out;
}

// ---- PostgreSQL -------------------------------------------------------------------------------

namespace {

// The entries of a table of contents that hold no object of the schema: the settings pg_dump
// writes of itself (each in the one form a backup of this program's database holds), the schema
// the tables stand in, and comments and rights, which a restore does not take.
enum class EntryRole { Setting, Skipped, Rows, SequencePosition, Object };

EntryRole roleOf(const DumpEntry& e) {
    if (e.desc == QLatin1String("ENCODING") || e.desc == QLatin1String("STDSTRINGS") ||
        e.desc == QLatin1String("SEARCHPATH"))
        return EntryRole::Setting;
    // The database's own entry (what would create it, and its settings) is written by pg_dump
    // for a restore that makes the database; a restore here never does.
    if (e.desc == QLatin1String("DATABASE") || e.desc == QLatin1String("DATABASE PROPERTIES"))
        return EntryRole::Skipped;
    if ((e.desc == QLatin1String("SCHEMA") && e.tag == QLatin1String("public")) ||
        e.desc == QLatin1String("COMMENT") || e.desc == QLatin1String("ACL") ||
        e.desc == QLatin1String("DEFAULT ACL"))
        return EntryRole::Skipped;
    if (e.desc == QLatin1String("TABLE DATA"))
        return EntryRole::Rows;
    if (e.desc == QLatin1String("SEQUENCE SET"))
        return EntryRole::SequencePosition;
    return EntryRole::Object;
}

// The one form of each setting this program's backups hold: rows written in UTF-8, backslashes
// as they stand, no search path.
QString settingProblem(const DumpEntry& e) {
    static const QHash<QString, QString> forms{
        {QStringLiteral("ENCODING"), QStringLiteral("SET client_encoding = 'UTF8';\n")},
        {QStringLiteral("STDSTRINGS"), QStringLiteral("SET standard_conforming_strings = 'on';\n")},
        {QStringLiteral("SEARCHPATH"),
         QStringLiteral("SELECT pg_catalog.set_config('search_path', '', false);\n")}};
    if (e.defn == forms.value(e.desc) && e.dropStmt.isEmpty() && e.copyStmt.isEmpty())
        return {};
    return QStringLiteral("it holds the setting \"%1\", which this program's backups do not hold")
        .arg(e.defn.trimmed().left(80));
}

QString key(const QString& kind, const QString& name) {
    return kind + QLatin1Char('\t') + name;
}

// "SELECT pg_catalog.setval('public.t_id_seq', 42, true);": the next value the sequence gives.
std::optional<qint64> sequenceNext(const DumpEntry& e) {
    static const QRegularExpression setval(
        QStringLiteral("^SELECT pg_catalog\\.setval\\('public\\.([a-z0-9_]+)', (-?[0-9]{1,18}), "
                       "(true|false)\\);\\n$"));
    const QRegularExpressionMatch m = setval.match(e.defn);
    if (!m.hasMatch() || m.captured(1) != e.tag || !e.dropStmt.isEmpty() || !e.copyStmt.isEmpty())
        return std::nullopt;
    const qint64 value = m.captured(2).toLongLong();
    return m.captured(3) == QLatin1String("true") ? value + 1 : value;
}

// The columns of a table as pg_dump defines it ("CREATE TABLE public.t (", a line
// "    name type ..." for each column, its constraints, ");"), each with its type: plain names and
// the types of this program's tables only; nullopt for anything else. What follows a column's
// type (a default, NOT NULL) and the constraints are never taken.
std::optional<QList<std::pair<QString, QString>>> definedColumns(const QString& table,
                                                                 const QString& defn) {
    static const QRegularExpression column(QStringLiteral(
        "^    ([a-z_][a-z0-9_]*) ((?:integer|bigint|smallint|text|boolean|bytea|date|real|"
        "double precision|public\\.citext|uuid|numeric(?:\\([0-9]+(?:,[0-9]+)?\\))?|"
        "character(?: varying)?(?:\\([0-9]+\\))?|(?:timestamp|time)(?:\\([0-6]\\))? "
        "with(?:out)? time zone)(?:\\[\\])?)(?: (?:NOT NULL|DEFAULT|COLLATE)\\b.*)?$"));
    QStringList lines = defn.split(QLatin1Char('\n'));
    while (!lines.isEmpty() && lines.last().isEmpty())
        lines.removeLast();
    // A table with storage settings ends in ")" and a line "WITH (...);" of its own: its columns
    // are the same.
    if (lines.size() >= 2 && lines.last().startsWith(QLatin1String("WITH (")) &&
        lines.last().endsWith(QLatin1String(");")) &&
        lines.at(lines.size() - 2) == QLatin1String(")")) {
        lines.removeLast();
        lines.last() = QStringLiteral(");");
    }
    if (lines.size() < 3 ||
        lines.first() != QStringLiteral("CREATE TABLE public.%1 (").arg(table) ||
        lines.last() != QLatin1String(");"))
        return std::nullopt;
    QList<std::pair<QString, QString>> columns;
    for (qsizetype i = 1; i + 1 < lines.size(); ++i) {
        QString line = lines[i];
        if (line.endsWith(QLatin1Char(',')))
            line.chop(1);
        if (line.startsWith(QLatin1String("    CONSTRAINT ")))
            continue;
        const QRegularExpressionMatch m = column.match(line);
        if (!m.hasMatch())
            return std::nullopt;
        columns.append({m.captured(1), m.captured(2)});
    }
    if (columns.isEmpty())
        return std::nullopt;
    return columns;
}

// The delivered schema as pg_dump writes it: its objects with their drop statements, the COPY
// statement of each table's rows and its sequences.
struct PostgresReference {
    QList<SchemaObject> objects;
    QHash<QString, QSet<QString>> drops;    // object key -> its drop statements
    QHash<QString, QString> copyStatements; // table -> its COPY statement
    QSet<QString> sequences;
    QHash<QString, QString> tableOf; // object key -> the table it belongs to, if any
};

// The entries of an archive of the reference schema `schema`, its name made "public".
QList<DumpEntry> referenceEntries(const QString& archive, const QString& schema) {
    const DumpArchive read = readDumpArchive(archive);
    if (!read.error.isEmpty())
        throw DbError(
            QStringLiteral("The delivered schema written out cannot be read: %1").arg(read.error),
            QString());
    QList<DumpEntry> out;
    const QString qualified = schema + QLatin1Char('.');
    for (DumpEntry e : read.entries) {
        if (e.desc == QLatin1String("SCHEMA") || e.desc == QLatin1String("COMMENT") ||
            e.desc == QLatin1String("ACL") || e.desc == QLatin1String("DEFAULT ACL"))
            continue;
        for (QString* text : {&e.defn, &e.dropStmt, &e.copyStmt})
            text->replace(qualified, QStringLiteral("public."));
        if (e.nameSpace == schema)
            e.nameSpace = QStringLiteral("public");
        out.append(e);
    }
    return out;
}

// The table an entry of the reference belongs to: its own name for a table, the first word of
// the name of what is named after its table (a constraint, a trigger), the table an index or a
// sequence is made on.
QString owningTable(const DumpEntry& e, const QSet<QString>& tables) {
    const QString tag = e.tag.toLower();
    if (e.desc == QLatin1String("TABLE") || e.desc == QLatin1String("TABLE DATA"))
        return tag;
    const QString first = tag.section(QLatin1Char(' '), 0, 0);
    if (tag.contains(QLatin1Char(' ')) && tables.contains(first))
        return first;
    static const QRegularExpression on(QStringLiteral("(?: ON| TABLE) public\\.([a-z0-9_]+)"));
    const QRegularExpressionMatch m = on.match(e.defn);
    return m.hasMatch() && tables.contains(m.captured(1)) ? m.captured(1) : QString();
}

// The delivered schema is built for a moment in a schema of its own in the live database and
// written out by pg_dump, as a backup of a database the wizard made holds it; then that backup
// is restored and written out again, as a backup of a database an earlier version of the program
// restored holds it (the server writes a few expressions back otherwise than they were given, an
// index's conditions among them). Either form is the delivered object. Only this program's own
// archives of the reference are restored here.
PostgresReference buildPostgresReference(Connection& helper, const RoleLogin& login) {
    static std::atomic<int> counter{0};
    const QString schema = QStringLiteral("medivane_reference_%1_%2")
                               .arg(QCoreApplication::applicationPid())
                               .arg(++counter);
    const QString dir = deliveredDir();
    const QString searchPath =
        helper.scalar(QStringLiteral("SELECT current_setting('search_path')")).toString();
    const QStringList connectArgs = postgresToolArguments(helper.settings(), login);
    const QProcessEnvironment environment = toolEnvironment(helper.settings(), login);
    const QString database = QStringLiteral("--dbname=") + helper.settings().database;
    const auto dropSchema = [&] {
        helper.execute(QStringLiteral("DROP SCHEMA IF EXISTS %1 CASCADE").arg(schema));
    };
    const auto dump = [&](const QString& file) {
        const ToolResult step =
            runTool(QStringLiteral("pg_dump"),
                    connectArgs + QStringList{QStringLiteral("--format=custom"),
                                              QStringLiteral("--schema=") + schema,
                                              QStringLiteral("--file=") + file, database},
                    environment);
        if (!step.ok)
            throw DbError(
                QStringLiteral("The delivered schema could not be written out: %1").arg(step.error),
                QString());
    };
    QList<DumpEntry> made;
    QList<DumpEntry> restored;
    QTemporaryFile first;
    QTemporaryFile second;
    if (!first.open() || !second.open())
        throw DbError(QStringLiteral("The delivered schema cannot be written out: %1")
                          .arg(first.errorString()),
                      QString());
    helper.execute(QStringLiteral("CREATE SCHEMA %1").arg(schema));
    try {
        helper.execute(QStringLiteral("SELECT set_config('search_path', ?, false)"),
                       {schema + QStringLiteral(", public")});
        SchemaLoader::load(helper, dir);
        helper.execute(QStringLiteral("SELECT set_config('search_path', ?, false)"), {searchPath});
        helper.clearPreparedStatements();
        dump(first.fileName());
        made = referenceEntries(first.fileName(), schema);
        dropSchema();
        const ToolResult step =
            runTool(QStringLiteral("pg_restore"),
                    connectArgs +
                        QStringList{QStringLiteral("--no-owner"), QStringLiteral("--no-privileges"),
                                    QStringLiteral("--single-transaction"),
                                    QStringLiteral("--exit-on-error"), database, first.fileName()},
                    environment);
        if (!step.ok)
            throw DbError(
                QStringLiteral("The delivered schema could not be restored to be compared: %1")
                    .arg(step.error),
                QString());
        dump(second.fileName());
        restored = referenceEntries(second.fileName(), schema);
    } catch (...) {
        helper.execute(QStringLiteral("SELECT set_config('search_path', ?, false)"), {searchPath});
        dropSchema();
        throw;
    }
    dropSchema();

    PostgresReference r;
    QSet<QString> tables;
    for (const DumpEntry& e : made)
        if (e.desc == QLatin1String("TABLE"))
            tables.insert(e.tag.toLower());
    QHash<QString, const DumpEntry*> again;
    for (const DumpEntry& e : restored)
        again.insert(key(e.desc.toLower(), e.tag.toLower()), &e);
    for (const DumpEntry& e : made) {
        if (e.desc == QLatin1String("TABLE DATA")) {
            r.copyStatements.insert(e.tag, e.copyStmt);
            continue;
        }
        if (e.desc == QLatin1String("SEQUENCE SET")) {
            r.sequences.insert(e.tag);
            continue;
        }
        if (roleOf(e) != EntryRole::Object)
            continue;
        SchemaObject o{e.desc.toLower(), e.tag.toLower(), e.defn};
        const QString k = key(o.kind, o.name);
        r.drops[k].insert(e.dropStmt);
        if (const DumpEntry* other = again.value(k)) {
            if (other->defn != o.text)
                o.otherText = other->defn;
            r.drops[k].insert(other->dropStmt);
        }
        const QString table = owningTable(e, tables);
        if (!table.isEmpty())
            r.tableOf.insert(k, table);
        r.objects.append(o);
    }
    return r;
}

const PostgresReference& postgresReference(Connection& helper, const RoleLogin& login) {
    QMutexLocker lock(&referenceMutex());
    static std::optional<PostgresReference> reference;
    if (!reference)
        reference = buildPostgresReference(helper, login);
    return *reference;
}

// The schema version an archive holds, read from its rows of sys_SchemaVersion as pg_restore
// writes them out (never to a database): 0 when it holds none; nullopt when they are not
// numbers under the delivered COPY statement.
std::optional<int> archiveVersion(const DumpArchive& read, const QString& archive,
                                  const PostgresReference& reference) {
    const QString table = QStringLiteral("sys_schemaversion");
    const auto entry = std::find_if(read.entries.cbegin(), read.entries.cend(), [&](const auto& e) {
        return e.desc == QLatin1String("TABLE DATA") && e.tag == table;
    });
    if (entry == read.entries.cend())
        return 0;
    if (entry->copyStmt != reference.copyStatements.value(table) || entry->copyStmt.isEmpty())
        return std::nullopt;
    static const QRegularExpression number(QStringLiteral("^[0-9]{1,9}$"));
    int version = 0;
    bool sound = true;
    const QString unread = readArchiveRows(archive, *entry, [&](const QList<QByteArray>& fields) {
        const QString text = QString::fromLatin1(fields.join('\t'));
        sound = number.match(text).hasMatch();
        version = std::max(version, text.toInt());
        return sound;
    });
    if (!unread.isEmpty() || !sound)
        return std::nullopt;
    return version;
}

} // namespace

ArchivePlan planArchiveRestore(Connection& helper, const RoleLogin& login, const QString& archive) {
    ArchivePlan plan;
    const auto refuse = [&plan](const QString& why) {
        plan = ArchivePlan{};
        plan.refusal = why;
        return plan;
    };
    const DumpArchive read = readDumpArchive(archive);
    if (!read.error.isEmpty())
        return refuse(QStringLiteral("it is not a database backup (%1)").arg(read.error));
    plan.database = read.database;
    const PostgresReference& reference = postgresReference(helper, login);

    // An archive of an earlier schema version holds what the steps since make, change or take
    // away as that version had it: those objects are neither compared nor ever built from it.
    const QString dir = deliveredDir();
    const int delivered = SchemaLoader::deliveredVersion(dir);
    // An archive whose version cannot be read (its rows of it unreadable, or not a number) is
    // compared as one of the delivered version, and refused for it when nothing else refuses it.
    const std::optional<int> version = archiveVersion(read, archive, reference);
    if (version && *version > delivered)
        return refuse(newerSchemaRefusal(*version, delivered));
    plan.version = version.value_or(delivered);
    const QSet<QString> named =
        plan.version < delivered ? SchemaLoader::namesOfSteps(dir, plan.version, Engine::PostgreSQL)
                                 : QSet<QString>{};
    const auto isNamed = [&named](const QString& tag) {
        return named.contains(ownName(SchemaObject{QString(), tag.toLower(), QString()}));
    };
    // What belongs to a table the steps name goes with it (the server names a key, a sequence of
    // an identity after its table, and no step names those).
    QSet<QString> allTables;
    for (const SchemaObject& o : reference.objects)
        if (o.kind == QLatin1String("table"))
            allTables.insert(o.name);
    for (const DumpEntry& e : read.entries)
        if (e.desc == QLatin1String("TABLE"))
            allTables.insert(e.tag.toLower());
    const auto exempt = [&](const QString& tag, const QString& table) {
        return isNamed(tag) || (!table.isEmpty() && named.contains(table));
    };

    QList<SchemaObject> held;
    QHash<QString, QString> heldDrops;
    QSet<QString> heldTables;
    QStringList tableOrder;
    QHash<QString, const DumpEntry*> namedTables;
    QList<const DumpEntry*> rows;
    QHash<QString, QStringList> heldTexts; // kind and own name -> the definitions held
    for (const DumpEntry& e : read.entries) {
        const EntryRole role = roleOf(e);
        if (role == EntryRole::Skipped)
            continue;
        if (role == EntryRole::Setting) {
            if (const QString problem = settingProblem(e); !problem.isEmpty())
                return refuse(problem);
            continue;
        }
        if (e.nameSpace != QLatin1String("public"))
            return refuse(
                QStringLiteral("it holds the %1 %2 in the schema %3, which this program's "
                               "backups do not hold")
                    .arg(e.desc.toLower(), e.tag, e.nameSpace));
        if (role == EntryRole::Rows) {
            rows.append(&e);
            continue;
        }
        if (role == EntryRole::SequencePosition) {
            const std::optional<qint64> next = sequenceNext(e);
            if ((!reference.sequences.contains(e.tag) && !isNamed(e.tag)) || !next)
                return refuse(QStringLiteral("it holds the statement \"%1\" among its rows")
                                  .arg(e.defn.trimmed().left(80)));
            plan.sequenceNext.insert(e.tag, *next);
            continue;
        }
        const SchemaObject o{e.desc.toLower(), e.tag.toLower(), e.defn};
        heldTexts[key(o.kind, ownName(o))].append(o.text);
        if (o.kind == QLatin1String("table")) {
            heldTables.insert(o.name);
            tableOrder.append(o.name);
        }
        if (!named.isEmpty() && exempt(o.name, owningTable(e, allTables))) {
            if (o.kind == QLatin1String("table"))
                namedTables.insert(o.name, &e);
            continue;
        }
        heldDrops.insert(key(o.kind, o.name), e.dropStmt);
        held.append(o);
    }

    // A backup taken by the workstations' role leaves out the tables only the owner reads (it
    // may not read them): the delivered objects of such a table are then not looked for.
    const QStringList ownerOnly = ownerOnlyTables();
    QList<SchemaObject> expected;
    QHash<QString, const SchemaObject*> deliveredTables;
    for (const SchemaObject& o : reference.objects) {
        if (o.kind == QLatin1String("table"))
            deliveredTables.insert(o.name, &o);
        const QString table = reference.tableOf.value(key(o.kind, o.name));
        if (ownerOnly.contains(table) && !heldTables.contains(table))
            continue;
        expected.append(o);
    }
    for (const QString& table : ownerOnly)
        if (heldTables.contains(table))
            plan.ownerOnlyHeld.insert(table);
    if (!named.isEmpty())
        expected.removeIf([&](const SchemaObject& o) {
            return exempt(o.name, reference.tableOf.value(key(o.kind, o.name)));
        });
    if (const QString difference = schemaDifference(held, expected); !difference.isEmpty())
        return refuse(difference);
    // The drop statements are never run; one that is not the delivered object's own is no part
    // of a backup of this program.
    for (const SchemaObject& o : held) {
        const QString drop = heldDrops.value(key(o.kind, o.name));
        if (!reference.drops.value(key(o.kind, o.name)).contains(drop))
            return refuse(QStringLiteral("it holds %1 with the drop statement \"%2\", which this "
                                         "program's backups do not hold")
                              .arg(described(o), drop.trimmed().left(80)));
    }

    // A table the steps change is built as the archive defines it, by its columns alone, each of
    // them a delivered column of the table or one the steps name; the others as delivered.
    QHash<QString, QString> copyStatements = reference.copyStatements;
    QHash<QString, QString> statements;
    if (plan.version < delivered) {
        const QHash<QString, QString> deliveredStatements =
            SchemaLoader::tableStatements(dir, Engine::PostgreSQL);
        for (const QString& table : tableOrder)
            statements.insert(table, deliveredStatements.value(table));
        for (auto it = namedTables.cbegin(); it != namedTables.cend(); ++it) {
            const QString& table = it.key();
            const SchemaObject* same = deliveredTables.value(table);
            const QString& defn = it.value()->defn;
            if (same &&
                (defn == same->text || (!same->otherText.isEmpty() && defn == same->otherText)))
                continue;
            const auto columns = definedColumns(table, defn);
            if (!columns)
                return refuse(QStringLiteral("it holds the table %1 defined otherwise than this "
                                             "program's backups define it")
                                  .arg(table));
            const QStringList deliveredColumns =
                copiedColumns(table, reference.copyStatements.value(table)).value_or(QStringList());
            QStringList names;
            QStringList defined;
            for (const auto& [name, type] : *columns) {
                if (!deliveredColumns.contains(name) && !named.contains(name))
                    return refuse(QStringLiteral("it holds the column %1 of the table %2, which "
                                                 "this program's database does not have")
                                      .arg(name, table));
                names << name;
                defined << name + QLatin1Char(' ') + type;
            }
            statements.insert(table, QStringLiteral("CREATE TABLE %1 (%2)")
                                         .arg(table, defined.join(QStringLiteral(", "))));
            copyStatements.insert(table, QStringLiteral("COPY public.%1 (%2) FROM stdin;\n")
                                             .arg(table, names.join(QStringLiteral(", "))));
        }
        for (const QString& table : tableOrder)
            plan.earlierTables.append({table, statements.value(table)});
        // The views, functions, indexes and triggers it holds as delivered stand over its rows
        // as they stood then, before the steps run.
        QHash<QString, QList<const SchemaObject*>> deliveredByName;
        for (const SchemaObject& o : reference.objects)
            deliveredByName[key(o.kind, ownName(o))].append(&o);
        const auto heldAsDelivered = [&](const QString& k) {
            const QStringList mine = heldTexts.value(k);
            const QList<const SchemaObject*> theirs = deliveredByName.value(k);
            return !mine.isEmpty() && mine.size() == theirs.size() &&
                   std::all_of(mine.cbegin(), mine.cend(), [&](const QString& text) {
                       return std::any_of(
                           theirs.cbegin(), theirs.cend(), [&](const SchemaObject* o) {
                               return o->text == text ||
                                      (!o->otherText.isEmpty() && o->otherText == text);
                           });
                   });
        };
        // A PL/pgSQL function the steps replace and the archive holds as that version had it is
        // built as delivered (its body is not looked at until it runs), so that a trigger held as
        // delivered finds the function it calls; the steps then replace it as they always do.
        static const QRegularExpression plpgsql(QStringLiteral("\\bLANGUAGE\\s+plpgsql\\b"),
                                                QRegularExpression::CaseInsensitiveOption);
        const auto replacedFunction = [&](const SchemaLoader::Made& m) {
            return m.kind == QLatin1String("function") && heldTexts.contains(key(m.kind, m.name)) &&
                   plpgsql.match(m.sql).hasMatch();
        };
        for (const SchemaLoader::Made& m :
             SchemaLoader::deliveredStatements(dir, Engine::PostgreSQL))
            if (!m.kind.isEmpty() && m.kind != QLatin1String("table") &&
                (heldAsDelivered(key(m.kind, m.name)) || replacedFunction(m)))
                plan.earlierObjects.append(m.sql);
    }

    for (const DumpEntry* e : rows) {
        const auto expectedCopy = copyStatements.constFind(e->tag);
        if (expectedCopy == copyStatements.constEnd() ||
            (plan.version < delivered && !heldTables.contains(e->tag)))
            return refuse(QStringLiteral("it holds rows of the table %1, which this program's "
                                         "database does not have")
                              .arg(e->tag));
        const std::optional<QStringList> columns = copiedColumns(e->tag, e->copyStmt);
        if (e->copyStmt != *expectedCopy || !columns || !e->defn.isEmpty() ||
            !e->dropStmt.isEmpty())
            return refuse(QStringLiteral("it holds the rows of the table %1 under the "
                                         "statement \"%2\", which this program's backups do "
                                         "not write")
                              .arg(e->tag, e->copyStmt.trimmed().left(80)));
        plan.copyStatements.insert(e->copyStmt.chopped(1), e->tag);
        plan.columns.insert(e->tag, *columns);
    }
    if (!version)
        return refuse(QStringLiteral("its schema version cannot be read"));
    return plan;
}

} // namespace db
