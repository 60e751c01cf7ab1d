#include "platform/db/BackupParts.h"
#include "platform/db/DeliveredSchema.h"
#include "platform/db/Progress.h"
#include "platform/db/RecordSet.h"
#include "platform/db/SchemaLoader.h"
#include "platform/db/ToolRun.h"
#include "platform/db/Transaction.h"
#include "platform/db/WorkstationRights.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QMap>
#include <QProcessEnvironment>
#include <QRegularExpression>
#include <QThread>

#include <libpq-fe.h>

#include <algorithm>
#include <atomic>
#include <memory>

// The restore of a PostgreSQL archive (pg_dump's custom format): its table of contents compared
// with the delivered schema (DeliveredSchema.h), the program's objects dropped and built again
// from the delivered files around the archive's rows, which pg_restore writes out and this
// program's own COPY takes (brought forward first by the steps since the archive's schema version
// in a schema of their own), all in one transaction as the owner of the database.
namespace db {

namespace {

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
    const auto inOrder = [](const QMap<QString, QStringList>& columns) {
        TableColumns tables;
        for (auto it = columns.cbegin(); it != columns.cend(); ++it)
            tables.append({it.key(), it.value()});
        return tables;
    };
    judgeBroughtForward(inOrder(forward), inOrder(delivered), version,
                        [](const QString& table, bool lacking) {
                            return lacking && ownerOnlyTables().contains(table);
                        });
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
// What the backup would have changed and was kept as the live database had it.
QStringList rebuildFromArchive(Connection& helper, const ArchivePlan& plan, const QString& archive,
                               const RestoreOptions& options) {
    RecordSet who = helper.query(QStringLiteral(
        "SELECT pg_get_userbyid(d.datdba) AS Owner, r.rolsuper AS Super FROM pg_database d "
        "CROSS JOIN pg_roles r WHERE d.datname = current_database() AND r.rolname = current_user"));
    const QString owner = who.text(QStringLiteral("Owner"));
    const bool superuser = who.value(QStringLiteral("Super")).toBool();
    const KeptLiveRows kept(helper, options);
    dropProgramObjects(helper);
    if (superuser && !owner.isEmpty())
        helper.execute(QStringLiteral("SELECT set_config('role', ?, true)"), {owner});
    const QString dir = SchemaLoader::defaultDatabaseDir();
    QStringList keptOverFile;
    if (plan.earlierTables.isEmpty()) {
        SchemaLoader::buildAround(helper, dir, [&] {
            if (const QString refused = loadArchiveRows(helper, plan, archive); !refused.isEmpty())
                throw RowsRefused(refused);
            keptOverFile = kept.putBackAndJudge(helper);
        });
    } else {
        const QString forward = bringArchiveForward(helper, plan, archive, dir);
        SchemaLoader::buildAround(helper, dir, [&] {
            takeBroughtForward(helper, forward, plan.version);
            keptOverFile = kept.putBackAndJudge(helper);
        });
        helper.execute(QStringLiteral("DROP SCHEMA %1 CASCADE").arg(forward));
    }
    continueIdentities(helper, plan);
    for (const QString& role : workstationRoles(helper))
        grantWorkstationRights(helper, role);
    return keptOverFile;
}

// Who holds the database while a restore waits, as the workstations' role sees its own sessions
// (the live connection's): each workstation in a transaction on it, by its name, and how long that
// transaction has been open, the restore's own server process left out (" It is held by HOST (for
// 12 seconds), ..."). Empty when none is, or the server does not tell.
QString holdersOfTheDatabase(Connection& live, int ownProcess) {
    try {
        RecordSet rs = live.query(
            QStringLiteral("SELECT COALESCE(NULLIF(application_name, ''), CAST(client_addr AS "
                           "TEXT), 'a workstation') AS Who, CAST(EXTRACT(EPOCH FROM "
                           "clock_timestamp() - xact_start) AS INTEGER) AS Seconds FROM "
                           "pg_stat_activity WHERE datname = current_database() AND pid <> "
                           "pg_backend_pid() AND pid <> ? AND xact_start IS NOT NULL AND "
                           "backend_type = 'client backend' ORDER BY xact_start"),
            {ownProcess});
        QStringList held;
        for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
            const qint64 seconds = rs.integer(QStringLiteral("Seconds"));
            held << QStringLiteral("%1 (for %2 second%3)")
                        .arg(rs.text(QStringLiteral("Who")))
                        .arg(seconds)
                        .arg(seconds == 1 ? QString() : QStringLiteral("s"));
        }
        return held.isEmpty()
                   ? QString()
                   : QStringLiteral(" It is held by %1.").arg(held.join(QStringLiteral(", ")));
    } catch (const DbError&) {
        return {};
    }
}

} // namespace

RestoreOutcome restorePostgres(Connection& connection, const QString& filePath,
                               const RestoreOptions& options) {
    const RoleLogin& owner = options.owner;
    // A connection of its own, as the role the restore runs as: the delivered schema is built on it
    // for a moment to compare the archive with, and then the database again around the rows.
    Connection helper;
    if (!openAs(helper, connection.settings(), owner))
        return RestoreOutcome::failure(
            QStringLiteral("The restore cannot connect as %1: %2")
                .arg(owner.isEmpty() ? connection.settings().user : owner.user,
                     helper.lastError()));
    // What the server says by the way (an extension there already, what a drop takes with it)
    // is no news to anyone.
    helper.execute(QStringLiteral("SET client_min_messages = warning"));
    reportStep(QStringLiteral("Checking the backup file %1").arg(filePath));
    const ArchivePlan plan = planArchiveRestore(helper, owner, filePath);
    if (!plan.refusal.isEmpty())
        return RestoreOutcome::refusal(restoreRefusalText(filePath, plan.refusal));
    // This restore's own server process, which the words of a wait leave out.
    const int ownProcess = helper.scalar(QStringLiteral("SELECT pg_backend_pid()")).toInt();
    const QDeadlineTimer deadline(restoreWaitSeconds(connection) * 1000);
    RestoreOutcome restored;
    while (true) {
        try {
            Transaction tx(helper);
            // Dropping a table that another workstation's open transaction uses waits for its
            // lock: at most the command time-out in all, and then the whole restore is taken back.
            helper.execute(
                QStringLiteral("SELECT set_config('lock_timeout', ?, true)"),
                {QStringLiteral("%1ms").arg(std::max<qint64>(deadline.remainingTime(), 1))});
            // The indexes are built afresh: sorted in memory.
            helper.execute(QStringLiteral("SELECT set_config('maintenance_work_mem', ?, true)"),
                           {QString::fromLatin1(kRestoreWorkMemory)});
            restored.keptOverFile = rebuildFromArchive(helper, plan, filePath, options);
            // Checked before the commit, while no other workstation sees or writes the restored
            // tables: what a check mends is what the file needed, and one that fails leaves the
            // live database as it was. The checks mend as the role the restore runs as: the
            // totals they may rebuild are no workstation's to write.
            restored = checkRestored(helper, filePath, restored);
            if (!restored.done())
                return restored;
            tx.commit();
            break;
        } catch (const RowsRefused& r) {
            return RestoreOutcome::refusal(restoreRefusalText(filePath, r.why()));
        } catch (const DbError& e) {
            // A workstation's save that took its locks in another order than the restore's drops:
            // the server took the restore back, which then starts again while there is time.
            if (e.nativeCode() == QLatin1String("40P01") && !deadline.hasExpired()) {
                restored = RestoreOutcome();
                reportStep(QStringLiteral("Waiting for the other workstations' saves"));
                QThread::msleep(100);
                continue;
            }
            if (e.stop() == DbError::Stop::LockWait)
                return RestoreOutcome::failure(restoreBusyText() +
                                               holdersOfTheDatabase(connection, ownProcess));
            return RestoreOutcome::failure(restoreRefusalText(filePath, e.message()));
        }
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
    return restored;
}

} // namespace db
