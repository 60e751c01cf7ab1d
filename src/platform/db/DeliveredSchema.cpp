#include "platform/db/DeliveredSchema.h"

#include "platform/db/RecordSet.h"
#include "platform/db/SchemaLoader.h"

#include <QCoreApplication>
#include <QMap>
#include <QMutex>
#include <QMutexLocker>
#include <QRegularExpression>
#include <QTemporaryFile>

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
    // The engine's own objects (sqlite_sequence, the statistics, automatic indexes) follow from
    // the rest or from ANALYZE.
    if (sqlite3_prepare_v2(handle,
                           "SELECT type, name, sql FROM sqlite_master WHERE sql IS NOT NULL "
                           "AND name NOT LIKE 'sqlite\\_%' ESCAPE '\\'",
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

const QList<SchemaObject>& deliveredSqliteSchema() {
    QMutexLocker lock(&referenceMutex());
    static std::optional<QList<SchemaObject>> reference;
    if (!reference) {
        Connection memory;
        ConnectionSettings s;
        s.engine = Engine::SQLite;
        s.database = QStringLiteral(":memory:");
        if (!memory.open(s))
            throw DbError(memory.lastError(), QString());
        SchemaLoader::load(memory, deliveredDir());
        reference = sqliteSchemaObjects(static_cast<sqlite3*>(memory.nativeHandle()));
    }
    return *reference;
}

// ---- PostgreSQL -------------------------------------------------------------------------------

namespace {

// What the archive's statements are written out with, and the reference with them: no owners,
// rights, comments, labels, storage places or access methods, which a restore does not take over.
const QStringList& scriptOptions() {
    static const QStringList options{
        QStringLiteral("--no-owner"),        QStringLiteral("--no-privileges"),
        QStringLiteral("--no-comments"),     QStringLiteral("--no-security-labels"),
        QStringLiteral("--no-publications"), QStringLiteral("--no-subscriptions"),
        QStringLiteral("--no-tablespaces"),  QStringLiteral("--no-table-access-method")};
    return options;
}

// One entry of a script written by pg_dump or pg_restore: what its heading names and the
// statements below it.
struct ScriptEntry {
    QString desc;
    QString schema;
    QString tag;
    QString text;
};

struct Script {
    QStringList outside; // the lines before the first entry and after the last
    QList<ScriptEntry> entries;
};

// The lines the tools write around the entries themselves: their comments, the session settings
// and psql's guard against meta-commands. Anything else there is no part of a backup.
bool isFrameLine(const QString& line) {
    static const QRegularExpression frame(
        QStringLiteral("^(|--( .*)?|\\\\(un)?restrict [A-Za-z0-9]+|SET [a-z_]+ = "
                       "('[A-Za-z0-9_-]*'|[A-Za-z0-9_]+);|"
                       "SELECT pg_catalog\\.set_config\\('search_path', '', false\\);)$"));
    return frame.match(line).hasMatch();
}

// "Name: accounts; Type: TABLE; Schema: public; Owner: -" (or "Data for Name: ...") into its parts.
bool parseHeading(const QString& line, ScriptEntry* e) {
    static const QRegularExpression heading(
        QStringLiteral("^-- (?:Data for )?Name: (.*); Type: (.*); Schema: (.*); Owner: (.*)$"));
    const QRegularExpressionMatch m = heading.match(line);
    if (!m.hasMatch())
        return false;
    e->tag = m.captured(1);
    e->desc = m.captured(2);
    e->schema = m.captured(3);
    return true;
}

Script parseScript(const QString& text) {
    Script script;
    const QStringList lines = text.split(QLatin1Char('\n'));
    ScriptEntry* current = nullptr;
    QStringList body;
    const auto close = [&] {
        if (current) {
            while (!body.isEmpty() && body.last().trimmed().isEmpty())
                body.removeLast();
            while (!body.isEmpty() && body.first().trimmed().isEmpty())
                body.removeFirst();
            current->text = body.join(QLatin1Char('\n'));
        }
        body.clear();
        current = nullptr;
    };
    bool ended = false;
    for (qsizetype i = 0; i < lines.size(); ++i) {
        const QString& line = lines[i];
        ScriptEntry heading;
        if (!ended && line == QLatin1String("--") && i + 2 < lines.size() &&
            lines[i + 2] == QLatin1String("--") && parseHeading(lines[i + 1], &heading)) {
            close();
            script.entries.append(heading);
            current = &script.entries.last();
            i += 2;
            continue;
        }
        if (!ended && line == QLatin1String("--") && i + 1 < lines.size() &&
            lines[i + 1] == QLatin1String("-- PostgreSQL database dump complete")) {
            close();
            ended = true;
        }
        if (current)
            body << line;
        else
            script.outside << line;
    }
    close();
    return script;
}

SchemaObject objectOf(const ScriptEntry& e) {
    return {e.desc.toLower(), e.tag.toLower(), e.text};
}

bool isDataEntry(const ScriptEntry& e) {
    return e.desc == QLatin1String("TABLE DATA") || e.desc == QLatin1String("SEQUENCE SET");
}

// The delivered schema as pg_dump writes it: its objects, the COPY statement of each table's
// rows and its sequences.
struct PostgresReference {
    QList<SchemaObject> objects;
    QHash<QString, QString> copyStatements; // table -> "COPY public.t (...) FROM stdin;"
    QSet<QString> sequences;
};

// The script of one schema of the live database, its name made "public".
QString schemaScript(const ToolResult& written, const QString& schema) {
    if (!written.ok)
        throw DbError(
            QStringLiteral("The delivered schema could not be written out to be compared: %1")
                .arg(written.error),
            QString());
    QString text = written.output;
    text.replace(schema + QLatin1Char('.'), QStringLiteral("public."));
    text.replace(QStringLiteral("; Schema: %1;").arg(schema), QStringLiteral("; Schema: public;"));
    return text;
}

// The delivered schema is built for a moment in a schema of its own in the live database and
// written out by pg_dump, as a backup of a database the wizard made holds it; then that backup
// is restored and written out again, as a backup of a restored database holds it (the server
// writes a few expressions back otherwise than they were given, an index's conditions among
// them). Either form is the delivered object.
PostgresReference buildPostgresReference(Connection& helper, const RoleLogin& login) {
    static std::atomic<int> counter{0};
    const QString schema = QStringLiteral("medivane_reference_%1_%2")
                               .arg(QCoreApplication::applicationPid())
                               .arg(++counter);
    const QString dir = deliveredDir();
    const QString searchPath =
        helper.scalar(QStringLiteral("SELECT current_setting('search_path')")).toString();
    const QStringList connectArgs = postgresToolArguments(helper.settings(), login);
    const QProcessEnvironment environment = toolEnvironment(login);
    const QString database = QStringLiteral("--dbname=") + helper.settings().database;
    const auto dropSchema = [&] {
        helper.execute(QStringLiteral("DROP SCHEMA IF EXISTS %1 CASCADE").arg(schema));
    };
    QString made;
    QString restored;
    QTemporaryFile archive;
    helper.execute(QStringLiteral("CREATE SCHEMA %1").arg(schema));
    try {
        helper.execute(QStringLiteral("SELECT set_config('search_path', ?, false)"),
                       {schema + QStringLiteral(", public")});
        SchemaLoader::load(helper, dir);
        helper.execute(QStringLiteral("SELECT set_config('search_path', ?, false)"), {searchPath});
        helper.clearPreparedStatements();
        if (!archive.open())
            throw DbError(QStringLiteral("The delivered schema cannot be written out: %1")
                              .arg(archive.errorString()),
                          QString());
        ToolResult step = runTool(
            QStringLiteral("pg_dump"),
            connectArgs + QStringList{QStringLiteral("--format=custom"),
                                      QStringLiteral("--schema=") + schema,
                                      QStringLiteral("--file=") + archive.fileName(), database},
            environment);
        if (!step.ok)
            throw DbError(
                QStringLiteral("The delivered schema could not be written out: %1").arg(step.error),
                QString());
        made = schemaScript(runTool(QStringLiteral("pg_restore"),
                                    QStringList{QStringLiteral("--file=-")} + scriptOptions() +
                                        QStringList{archive.fileName()}),
                            schema);
        dropSchema();
        step = runTool(QStringLiteral("pg_restore"),
                       connectArgs + QStringList{QStringLiteral("--no-owner"),
                                                 QStringLiteral("--no-privileges"),
                                                 QStringLiteral("--single-transaction"),
                                                 QStringLiteral("--exit-on-error"), database,
                                                 archive.fileName()},
                       environment);
        if (!step.ok)
            throw DbError(
                QStringLiteral("The delivered schema could not be restored to be compared: %1")
                    .arg(step.error),
                QString());
        restored =
            schemaScript(runTool(QStringLiteral("pg_dump"),
                                 connectArgs + QStringList{QStringLiteral("--schema=") + schema} +
                                     scriptOptions() + QStringList{database},
                                 environment),
                         schema);
    } catch (...) {
        helper.execute(QStringLiteral("SELECT set_config('search_path', ?, false)"), {searchPath});
        dropSchema();
        throw;
    }
    dropSchema();

    PostgresReference r;
    for (const ScriptEntry& e : parseScript(made).entries) {
        if (e.desc == QLatin1String("SCHEMA"))
            continue;
        if (e.desc == QLatin1String("TABLE DATA"))
            r.copyStatements.insert(e.tag, e.text.section(QLatin1Char('\n'), 0, 0));
        else if (e.desc == QLatin1String("SEQUENCE SET"))
            r.sequences.insert(e.tag);
        else
            r.objects.append(objectOf(e));
    }
    QHash<QString, QString> again;
    for (const ScriptEntry& e : parseScript(restored).entries)
        again.insert(e.desc.toLower() + QLatin1Char('\t') + e.tag.toLower(), e.text);
    for (SchemaObject& o : r.objects) {
        const QString other = again.value(o.kind + QLatin1Char('\t') + o.name, o.text);
        if (other != o.text)
            o.otherText = other;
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

// Why the statements of the archive's rows are not only its tables' rows and its sequences'
// positions; empty when they are.
QString checkArchiveData(const QString& archive, const PostgresReference& reference) {
    static const QRegularExpression copyLine(QStringLiteral("^COPY public\\.([a-z0-9_]+) .*$"));
    static const QRegularExpression setvalLine(QStringLiteral(
        "^SELECT pg_catalog\\.setval\\('public\\.([a-z0-9_]+)', -?[0-9]+, (true|false)\\);$"));
    QString refusal;
    bool inRows = false;
    QStringList args{QStringLiteral("--data-only"), QStringLiteral("--file=-")};
    args << scriptOptions() << archive;
    const ToolResult scanned = runToolByLine(
        QStringLiteral("pg_restore"), args, QProcessEnvironment::systemEnvironment(),
        [&](const QByteArray& bytes) {
            if (inRows) {
                inRows = bytes != "\\.";
                return true;
            }
            const QString line = QString::fromUtf8(bytes);
            if (isFrameLine(line))
                return true;
            QRegularExpressionMatch m = copyLine.match(line);
            if (m.hasMatch() && reference.copyStatements.value(m.captured(1)) == line) {
                inRows = true;
                return true;
            }
            m = setvalLine.match(line);
            if (m.hasMatch() && reference.sequences.contains(m.captured(1)))
                return true;
            refusal =
                QStringLiteral("it holds the statement \"%1\" among its rows").arg(line.left(80));
            return false;
        });
    if (!refusal.isEmpty())
        return refusal;
    if (!scanned.ok)
        return QStringLiteral("its rows cannot be read (%1)").arg(scanned.error);
    if (inRows)
        return QStringLiteral("its rows end in the middle of a table");
    return {};
}

} // namespace

ArchivePlan planArchiveRestore(Connection& helper, const RoleLogin& login, const QString& archive) {
    ArchivePlan plan;
    const ToolResult list =
        runTool(QStringLiteral("pg_restore"), {QStringLiteral("--list"), archive});
    if (!list.ok) {
        plan.refusal = QStringLiteral("it is not a database backup (%1)").arg(list.error);
        return plan;
    }
    QStringList args{QStringLiteral("--schema-only"), QStringLiteral("--file=-")};
    args << scriptOptions() << archive;
    const ToolResult schemaText = runTool(QStringLiteral("pg_restore"), args);
    if (!schemaText.ok) {
        plan.refusal = QStringLiteral("its statements cannot be read (%1)").arg(schemaText.error);
        return plan;
    }
    const Script script = parseScript(schemaText.output);
    for (const QString& line : script.outside) {
        if (!isFrameLine(line)) {
            plan.refusal = QStringLiteral("it holds the statement \"%1\" outside its objects")
                               .arg(line.left(80));
            return plan;
        }
    }
    QList<SchemaObject> held;
    for (const ScriptEntry& e : script.entries) {
        // The schema the program's tables stand in is the live database's own, kept as it is.
        if (e.desc == QLatin1String("SCHEMA") && e.tag == QLatin1String("public") &&
            e.text == QLatin1String("CREATE SCHEMA public;"))
            continue;
        if (!isDataEntry(e))
            held.append(objectOf(e));
    }

    const PostgresReference& reference = postgresReference(helper, login);
    plan.refusal = schemaDifference(held, reference.objects);
    if (!plan.refusal.isEmpty())
        return plan;

    // Each line of the table of contents ("215; 1259 16386 TABLE public accounts owner"): the
    // delivered objects and their rows are restored; the public schema, comments and rights are
    // not; anything else refuses the archive.
    QSet<QString> restored;
    for (const SchemaObject& o : reference.objects)
        restored.insert(QStringLiteral("%1 public %2").arg(o.kind.toUpper(), o.name));
    for (auto it = reference.copyStatements.cbegin(); it != reference.copyStatements.cend(); ++it)
        restored.insert(QStringLiteral("TABLE DATA public %1").arg(it.key()));
    for (const QString& sequence : reference.sequences)
        restored.insert(QStringLiteral("SEQUENCE SET public %1").arg(sequence));
    static const QRegularExpression tocLine(QStringLiteral("^\\d+; \\d+ \\d+ (.+) (\\S+)$"));
    static const QRegularExpression notRestored(
        QStringLiteral("^(SCHEMA - public|COMMENT .*|ACL .*|DEFAULT ACL .*)$"));
    for (const QString& raw : list.output.split(QLatin1Char('\n'))) {
        const QString line = raw.trimmed();
        if (line.isEmpty() || line.startsWith(QLatin1Char(';')))
            continue;
        const QRegularExpressionMatch m = tocLine.match(line);
        const QString entry = m.captured(1);
        if (m.hasMatch() && restored.contains(entry)) {
            plan.entries << line;
            continue;
        }
        if (m.hasMatch() && notRestored.match(entry).hasMatch())
            continue;
        plan.refusal =
            QStringLiteral("it holds the entry \"%1\", which this program's backups do not hold")
                .arg(m.hasMatch() ? entry : line);
        plan.entries.clear();
        return plan;
    }
    plan.refusal = checkArchiveData(archive, reference);
    if (!plan.refusal.isEmpty())
        plan.entries.clear();
    return plan;
}

} // namespace db
