/*
 * Turns the delivered .sql files of the schema, seed and steps folders into statements for one
 * engine and runs them, to build a new database or bring an older one forward. A schema or step
 * file goes through readText, forEngine, splitStatements and, when it is run, mapTypeWords; the
 * sections must be picked before the splitting, since their markers are comment lines and
 * splitting drops those. The schema version is the number of step files, kept in
 * sys_SchemaVersion. load runs in a transaction of its own, while buildAround and applySteps open
 * none and leave that to their caller. The free functions at the end read the stored version and
 * create, drop and look up PostgreSQL databases.
 */
#include "platform/db/SchemaLoader.h"

#include "platform/db/Progress.h"
#include "platform/db/RecordSet.h"
#include "platform/db/Transaction.h"

#include <QCoreApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSysInfo>

#include <map>
#include <optional>
#include <set>
#include <string>

#include <grp.h>
#include <pwd.h>
#include <sys/stat.h>
#include <unistd.h>

namespace db {

namespace {

// Keeps the path beside the SQL so that runAll can name the file when a statement fails.
struct SchemaStatement {
    QString file;
    QString sql;
};

// Text mode turns "\r\n" into "\n", so splitStatements and forEngine can cut at "\n" alone. A file
// that cannot be opened throws, while an empty one gives empty text and so no statements.
QString readText(const QString& path) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        throw DbError(QStringLiteral("Cannot read %1: %2").arg(path, f.errorString()), QString());
    return QString::fromUtf8(f.readAll());
}

// The order by file name is the order the files run in: a table that another file's table refers
// to must stand in a file that sorts earlier. A folder that does not exist gives an empty list,
// not an error.
QStringList sqlFiles(const QString& dir) {
    QDir d(dir);
    QStringList names = d.entryList({QStringLiteral("*.sql")}, QDir::Files, QDir::Name);
    QStringList paths;
    for (const QString& n : names)
        paths << d.filePath(n);
    return paths;
}

// Throws DbError when the delivered files of `dir` may not be used (databaseDirProblem).
void refuseUnsafeDir(const QString& dir) {
    if (const QString problem = SchemaLoader::databaseDirProblem(dir); !problem.isEmpty())
        throw DbError(problem, QString());
}

// Makes an SQL text literal by doubling each single quote inside: O'Brien becomes 'O''Brien'.
QString quoted(const QString& text) {
    QString t = text;
    t.replace(QLatin1Char('\''), QLatin1String("''"));
    return QLatin1Char('\'') + t + QLatin1Char('\'');
}

// Decides in readSchema what counts as a view, and gives orderViews its name. It takes the words
// CREATE VIEW followed directly by the name, so the delivered files have to write their views in
// that form.
const QRegularExpression& viewNameRe() {
    static const QRegularExpression re(
        QStringLiteral("^\\s*CREATE\\s+VIEW\\s+([A-Za-z_][A-Za-z0-9_]*)"),
        QRegularExpression::CaseInsensitiveOption);
    return re;
}

// Views in an order in which each one's views come before it.
std::vector<SchemaStatement> orderViews(const std::vector<SchemaStatement>& views) {
    // Names are lowered here and the bodies below, so a view is found however its name is
    // capitalised where it is used.
    std::map<QString, size_t> byName;
    std::vector<QString> names(views.size());
    for (size_t i = 0; i < views.size(); ++i) {
        names[i] = viewNameRe().match(views[i].sql).captured(1).toLower();
        byName[names[i]] = i;
    }
    // deps[i] holds the views whose names stand as whole words anywhere in the text of view i. The
    // SQL is not parsed, so a column or alias named like a view counts as a use of it too. A
    // view's own name is left out, or each would depend on itself.
    std::vector<std::set<size_t>> deps(views.size());
    for (size_t i = 0; i < views.size(); ++i) {
        const QString body = views[i].sql.toLower();
        for (const auto& [name, j] : byName) {
            if (j == i)
                continue;
            const QRegularExpression word(QStringLiteral("\\b%1\\b").arg(name));
            if (word.match(body).hasMatch())
                deps[i].insert(j);
        }
    }
    std::vector<SchemaStatement> ordered;
    std::vector<int> state(views.size(), 0); // 0 new, 1 visiting, 2 done
    // Walks depth first and appends a view only after the views it uses. If a uses b and b uses c,
    // visit(a) goes to b, then c, and the result is c, b, a whatever order the files gave.
    std::function<void(size_t)> visit = [&](size_t i) {
        if (state[i] == 2)
            return;
        // Coming back to a view still being visited means it uses itself by way of others, so no
        // order can satisfy it. Without this check the recursion would not end.
        if (state[i] == 1)
            throw DbError(QStringLiteral("The views of the schema refer to each other in a circle "
                                         "(%1).")
                              .arg(names[i]),
                          views[i].sql);
        state[i] = 1;
        for (size_t j : deps[i])
            visit(j);
        state[i] = 2;
        ordered.push_back(views[i]);
    };
    // Starting from each view in file order keeps that order wherever the dependencies leave it
    // open.
    for (size_t i = 0; i < views.size(); ++i)
        visit(i);
    return ordered;
}

// `step`, when given, is told to the work's progress report before each statement, with its
// number and their count in place of %1 and %2.
void runAll(Connection& c, const std::vector<SchemaStatement>& statements, Engine engine, bool map,
            const QString& step = QString()) {
    for (size_t i = 0; i < statements.size(); ++i) {
        const SchemaStatement& s = statements[i];
        if (!step.isEmpty())
            reportStep(step.arg(i + 1).arg(statements.size()));
        // Told before each statement, also when no step text is given, because a single statement
        // may take long.
        reportAlive();
        // The words are mapped just before the run, so the statements held in SchemaParts still
        // carry the files' own words.
        const QString sql = map ? SchemaLoader::mapTypeWords(s.sql, engine) : s.sql;
        try {
            c.execute(sql);
        } catch (const DbError& e) {
            // The first failure ends the run, and statements already executed are undone only if a
            // transaction is open around this call. The new error names the file and carries the
            // SQL as it was sent, after the mapping.
            throw DbError(QStringLiteral("%1: %2").arg(QFileInfo(s.file).fileName(), e.message()),
                          sql);
        }
    }
}

// PostgreSQL does not move an identity's sequence when a row is inserted with its own key value,
// so after such rows the next generated key could collide with one already there. This sets each
// sequence in the current schema past the highest key its table holds.
void advanceIdentities(Connection& c) {
    RecordSet rs =
        c.query(QStringLiteral("SELECT table_name, column_name FROM information_schema.columns "
                               "WHERE table_schema = current_schema() AND is_identity = 'YES'"));
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        const QString table = rs.text(QStringLiteral("table_name"));
        const QString column = rs.text(QStringLiteral("column_name"));
        // Both names are spliced into the statement unquoted, so a name that is not a plain
        // identifier is passed over.
        if (!isPlainIdentifier(table) || !isPlainIdentifier(column))
            continue;
        // The last argument, false, makes the given value itself the next one handed out: with a
        // highest key of 7 the next row gets 8, and an empty table gives 0 + 1, so its first row
        // gets 1.
        c.execute(QStringLiteral("SELECT setval(pg_get_serial_sequence(?, ?), "
                                 "COALESCE((SELECT MAX(%2) FROM %1), 0) + 1, false)")
                      .arg(table, column),
                  {table, column});
    }
}

} // namespace

// The folder is fixed when the program is built: the macro must be a string literal, and no
// setting is read here.
QString SchemaLoader::defaultDatabaseDir() {
    return QStringLiteral(MEDIVANE_DATABASE_DIR);
}

namespace {

// Whether `group` is the private group of the account `owner` (user private groups, which a
// clone made under umask 002 leaves group-writable): named as the account, no other member,
// and no other account's own group. Writing by that group is writing by the owner alone.
bool isPrivateGroupOf(uid_t owner, gid_t group) {
    // An owner without an account entry has no private group, so a group-writable file of such an
    // owner is refused.
    const passwd* account = ::getpwuid(owner);
    if (!account)
        return false;
    // The name is copied because getpwuid returns storage that later account lookups, such as the
    // getpwent walk below, may overwrite.
    const std::string name = account->pw_name;
    const ::group* g = ::getgrgid(group);
    if (!g || name != g->gr_name)
        return false;
    // The owner may be listed as a member of the group; one other name is enough to say no.
    for (char** member = g->gr_mem; member && *member; ++member)
        if (name != *member)
            return false;
    // The group's member list does not show accounts that have the group as their primary one, so
    // the whole account list is walked as well. If the owner is 1000 with group 1000, an account
    // 1001 whose primary group is 1000 makes the answer false.
    bool alone = true;
    ::setpwent();
    while (const passwd* other = ::getpwent())
        if (other->pw_gid == group && other->pw_uid != owner)
            alone = false;
    ::endpwent();
    return alone;
}

} // namespace

// Returns the reason the folder may not be used, or an empty text when it may. The folder itself,
// its three subfolders and their .sql files are examined, and the first problem found is the one
// returned.
QString SchemaLoader::databaseDirProblem(const QString& databaseDir) {
    const QString wanted = QDir::cleanPath(QDir(databaseDir).absolutePath());
    // Links on the way to the folder are resolved here, so it may itself be reached through one.
    // The path is empty when nothing exists there.
    const QString dir = QFileInfo(wanted).canonicalFilePath();
    if (dir.isEmpty() || !QFileInfo(dir).isDir())
        return QStringLiteral("The delivered database files were not found (%1).").arg(wanted);
    const auto writableByOthers = [](const QString& path, bool folder) -> QString {
        struct stat st {};
        // lstat looks at a link and not at its target, so a link standing in place of a subfolder
        // or a .sql file fails the plain folder or file test below.
        if (::lstat(QFile::encodeName(path).constData(), &st) != 0)
            return QStringLiteral("%1 cannot be examined").arg(path);
        if (folder ? !S_ISDIR(st.st_mode) : !S_ISREG(st.st_mode))
            return QStringLiteral("%1 is not a plain %2")
                .arg(path, folder ? QStringLiteral("folder") : QStringLiteral("file"));
        // Its owner (this user or the system's) alone may write it: others may not, nor may its
        // group unless that is the owner's own private group. A folder put in its place by
        // another user is his, and so refused too.
        if (st.st_uid != ::geteuid() && st.st_uid != 0)
            return QStringLiteral("%1 belongs to another user").arg(path);
        // With mode 0664 the group may write, so the file passes only if that is the owner's
        // private group; with 0666 everyone may, and it is refused whatever the group.
        if ((st.st_mode & S_IWOTH) != 0 ||
            ((st.st_mode & S_IWGRP) != 0 && !isPrivateGroupOf(st.st_uid, st.st_gid)))
            return QStringLiteral("%1 can be written by other users").arg(path);
        return {};
    };
    const auto refused = [](const QString& why) {
        return QStringLiteral("The delivered database files are not used: %1.").arg(why);
    };
    for (const QString& folder : {dir, dir + QStringLiteral("/schema"),
                                  dir + QStringLiteral("/seed"), dir + QStringLiteral("/steps")}) {
        // A subfolder that does not exist is no problem here; readSchema asks for the schema
        // folder itself, and without a steps folder the delivered version is 0.
        if (folder != dir && !QFileInfo::exists(folder))
            continue;
        if (const QString why = writableByOthers(folder, true); !why.isEmpty())
            return refused(why);
        for (const QString& file : sqlFiles(folder))
            if (const QString why = writableByOthers(file, false); !why.isEmpty())
                return refused(why);
    }
    return {};
}

// Cuts a script at each line that ends in ';' and returns the statements without that ';'. The
// cutting goes by lines: a ';' within a line does not end a statement, nor does one followed by a
// comment on the same line. The delivered files have to be laid out accordingly.
QStringList SchemaLoader::splitStatements(const QString& script) {
    QStringList out;
    QString current;
    // A trigger's body (SQLite: BEGIN ... END;) and a function's body (PostgreSQL: $$ ... $$)
    // hold statements of their own: a ';' at a line's end inside them does not end the
    // statement that creates them.
    bool inTriggerBody = false;
    int dollarQuotes = 0;
    static const QRegularExpression createTrigger(QStringLiteral("^\\s*CREATE\\s+TRIGGER\\b"),
                                                  QRegularExpression::CaseInsensitiveOption);
    const auto lines = script.split(QLatin1Char('\n'));
    for (const QString& line : lines) {
        const QString t = line.trimmed();
        // Lines that are wholly a comment are dropped, inside bodies too, so a ';' at the end of a
        // comment cuts nothing.
        if (t.startsWith(QLatin1String("--")))
            continue;
        current += line + QLatin1Char('\n');
        // An odd count means a function body is open. "AS $$" makes it 1 and holds back every ';'
        // that follows; "$$ LANGUAGE plpgsql;" makes it 2, so the ';' on that same line ends the
        // statement.
        dollarQuotes += static_cast<int>(line.count(QLatin1String("$$")));
        // BEGIN must stand alone on its line, and the statement collected so far must start with
        // CREATE TRIGGER; a BEGIN inside a PostgreSQL function therefore does not set this.
        if (t.compare(QLatin1String("BEGIN"), Qt::CaseInsensitive) == 0 &&
            createTrigger.match(current).hasMatch())
            inTriggerBody = true;
        // The line "END;" closes the body and goes on to the test below, which ends the whole
        // trigger there. Other lines of the body skip that test.
        if (inTriggerBody && t.compare(QLatin1String("END;"), Qt::CaseInsensitive) == 0)
            inTriggerBody = false;
        else if (inTriggerBody)
            continue;
        if (t.endsWith(QLatin1Char(';')) && dollarQuotes % 2 == 0) {
            QString s = current.trimmed();
            s.chop(1);
            // A ';' alone on its line leaves nothing after the cut and gives no statement.
            if (!s.trimmed().isEmpty())
                out << s.trimmed();
            current.clear();
            dollarQuotes = 0;
        }
    }
    // A last statement without a closing ';' is still returned.
    if (!current.trimmed().isEmpty())
        out << current.trimmed();
    return out;
}

// Blanks the lines meant for the other engine and the markers themselves, and returns as many
// lines as it was given. A marker out of place throws, so that a mistyped one cannot send a
// section to the wrong engine.
QString SchemaLoader::forEngine(const QString& script, Engine engine) {
    // "-- [sqlite]" or "-- [postgresql]" opens a section of one engine's own text, "-- [end]"
    // closes it; everything outside a section is common to both.
    static const QRegularExpression marker(QStringLiteral("^--\\s*\\[(\\w+)\\]\\s*$"));
    QStringList kept;
    QString section;
    int lineNo = 0;
    for (const QString& line : script.split(QLatin1Char('\n'))) {
        ++lineNo;
        const QRegularExpressionMatch m = marker.match(line.trimmed());
        if (m.hasMatch()) {
            const QString word = m.captured(1).toLower();
            Engine named;
            const bool opens = engineFromName(word, &named);
            // Three cases are refused: a section opened inside another, an [end] with none open,
            // and a word that is neither an engine nor "end".
            if ((opens && !section.isEmpty()) ||
                (word == QLatin1String("end") && section.isEmpty()) ||
                (!opens && word != QLatin1String("end")))
                throw DbError(
                    QStringLiteral("Line %1: the engine section marker \"%2\" is out of place.")
                        .arg(lineNo)
                        .arg(line.trimmed()),
                    QString());
            section = opens ? word : QString();
            kept << QString(); // keeps the line numbers of what follows
            continue;
        }
        Engine named;
        // The value of named is read only after engineFromName has said yes. Outside a section the
        // line is kept for both engines.
        const bool mine = section.isEmpty() || (engineFromName(section, &named) && named == engine);
        kept << (mine ? line : QString());
    }
    // A section left open would hide the rest of the file from the other engine.
    if (!section.isEmpty())
        throw DbError(QStringLiteral("The engine section \"%1\" is never closed.").arg(section),
                      QString());
    return kept.join(QLatin1Char('\n'));
}

// Replaces the schema's own type and default words with the engine's SQL. Only whole words in
// capitals are matched, but wherever they stand, inside text literals too; that is why load runs
// the seeds without it.
QString SchemaLoader::mapTypeWords(const QString& sql, Engine engine) {
    static const QRegularExpression words(
        QStringLiteral("\\b(IDENTITY_KEY|CITEXT|AMOUNT|FLAG|DATETIME|NOW_TS|PICTURE|HOST_NAME_"
                       "DEFAULT|WITHOUT_ROWID|RANDOM_KEY)\\b"));
    const bool lite = engine == Engine::SQLite;
    QString out;
    // The text is copied in pieces between the matches, so a replacement is never searched again:
    // CITEXT may become CITEXT, and DATETIME may stay DATETIME.
    qsizetype last = 0;
    auto it = words.globalMatch(sql);
    while (it.hasNext()) {
        const auto m = it.next();
        out += sql.mid(last, m.capturedStart() - last);
        // RANDOM_KEY gives 32 lower-case hex digits on both engines. HOST_NAME_DEFAULT differs: on
        // SQLite the name of the machine running this code is written into the schema as a fixed
        // text, while PostgreSQL reads the session's application_name at each insert.
        const QString w = m.captured(1);
        if (w == QLatin1String("IDENTITY_KEY"))
            out += lite ? QStringLiteral("INTEGER PRIMARY KEY AUTOINCREMENT")
                        : QStringLiteral("INTEGER GENERATED BY DEFAULT AS IDENTITY PRIMARY KEY");
        else if (w == QLatin1String("CITEXT"))
            out += lite ? QStringLiteral("TEXT COLLATE NOCASE") : QStringLiteral("CITEXT");
        else if (w == QLatin1String("AMOUNT"))
            out += QStringLiteral("NUMERIC(19,4)");
        else if (w == QLatin1String("FLAG"))
            out += QStringLiteral("SMALLINT");
        else if (w == QLatin1String("DATETIME"))
            out += lite ? QStringLiteral("DATETIME") : QStringLiteral("TIMESTAMP(3)");
        else if (w == QLatin1String("RANDOM_KEY"))
            out += lite ? QStringLiteral("(lower(hex(randomblob(16))))")
                        : QStringLiteral("(replace(CAST(gen_random_uuid() AS TEXT), '-', ''))");
        else if (w == QLatin1String("NOW_TS"))
            out += lite ? QStringLiteral("(strftime('%Y-%m-%dT%H:%M:%S','now','localtime'))")
                        : QStringLiteral("LOCALTIMESTAMP(0)");
        else if (w == QLatin1String("PICTURE"))
            out += lite ? QStringLiteral("BLOB") : QStringLiteral("BYTEA");
        else if (w == QLatin1String("HOST_NAME_DEFAULT"))
            out += lite ? quoted(QSysInfo::machineHostName().left(60))
                        : QStringLiteral("(current_setting('application_name'))");
        else if (w == QLatin1String("WITHOUT_ROWID"))
            out += lite ? QStringLiteral("WITHOUT ROWID") : QString();
        last = m.capturedEnd();
    }
    out += sql.mid(last);
    return out;
}

// A digest of the delivered files' names and bytes in a fixed order. Renaming a file changes it,
// and so does a change of line ends alone, since the bytes are read raw here and not in text mode.
QByteArray SchemaLoader::contentHash(const QString& databaseDir) {
    QCryptographicHash hash(QCryptographicHash::Sha256);
    for (const char* sub : {"schema", "seed", "steps"}) {
        for (const QString& path : sqlFiles(databaseDir + QLatin1Char('/') + QLatin1String(sub))) {
            hash.addData(QFileInfo(path).fileName().toUtf8());
            QFile f(path);
            if (f.open(QIODevice::ReadOnly))
                hash.addData(f.readAll());
        }
    }
    return hash.result().toHex();
}

namespace {

// The delivered statements of the connection's engine, by what they make.
struct SchemaParts {
    std::vector<SchemaStatement> tables; // tables, functions, storage settings
    std::vector<SchemaStatement> views;  // in an order in which each one's views come first
    std::vector<SchemaStatement> indexes;
    std::vector<SchemaStatement> triggers;
    std::vector<SchemaStatement> seeds;
};

// Reads and sorts all statements before the callers change anything in the database, so a missing
// file, a bad marker or a circle of views fails with the database untouched.
SchemaParts readSchema(const QString& databaseDir, Engine engine) {
    if (databaseDir.isEmpty() || !QDir(databaseDir + QStringLiteral("/schema")).exists())
        throw DbError(
            QStringLiteral("The delivered database files were not found (%1).")
                .arg(databaseDir.isEmpty() ? QStringLiteral("no database folder") : databaseDir),
            QString());
    refuseUnsafeDir(databaseDir);
    static const QRegularExpression index(QStringLiteral("^\\s*CREATE\\s+(UNIQUE\\s+)?INDEX\\b"),
                                          QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression trigger(
        QStringLiteral("^\\s*CREATE\\s+(CONSTRAINT\\s+)?TRIGGER\\b"),
        QRegularExpression::CaseInsensitiveOption);
    SchemaParts parts;
    std::vector<SchemaStatement> views;
    // What is not a view, index or trigger goes with the tables and keeps its place in file order,
    // so an ALTER TABLE must come after the table it changes.
    for (const QString& path : sqlFiles(databaseDir + QStringLiteral("/schema"))) {
        for (const QString& s :
             SchemaLoader::splitStatements(SchemaLoader::forEngine(readText(path), engine))) {
            if (viewNameRe().match(s).hasMatch())
                views.push_back({path, s});
            else if (index.match(s).hasMatch())
                parts.indexes.push_back({path, s});
            else if (trigger.match(s).hasMatch())
                parts.triggers.push_back({path, s});
            else
                parts.tables.push_back({path, s});
        }
    }
    parts.views = orderViews(views);
    // The seeds do not pass through forEngine, so their statements have to run on both engines as
    // they are.
    for (const QString& path : sqlFiles(databaseDir + QStringLiteral("/seed")))
        for (const QString& s : SchemaLoader::splitStatements(readText(path)))
            parts.seeds.push_back({path, s});
    return parts;
}

// The extensions of the delivered schema: its case-blind text, and the digests of the log-on's
// proof.
void ensureExtensions(Connection& connection) {
    // These must exist before the first table, since CITEXT columns need the type. A database that
    // already has them is left as it is.
    if (connection.engine() != Engine::PostgreSQL)
        return;
    connection.execute(QStringLiteral("CREATE EXTENSION IF NOT EXISTS citext"));
    connection.execute(QStringLiteral("CREATE EXTENSION IF NOT EXISTS pgcrypto"));
}

} // namespace

// Builds a new database with its seed rows. The extensions are made before the transaction opens;
// everything after it is undone together if a statement fails.
void SchemaLoader::load(Connection& connection, const QString& databaseDir) {
    const Engine engine = connection.engine();
    const SchemaParts parts = readSchema(databaseDir, engine);
    ensureExtensions(connection);
    Transaction tx(connection);
    runAll(connection, parts.tables, engine, true);
    runAll(connection, parts.views, engine, true);
    runAll(connection, parts.indexes, engine, true);
    runAll(connection, parts.triggers, engine, true);
    // Seeds come last, so the indexes and triggers already apply to their rows.
    runAll(connection, parts.seeds, engine, false);
    // Must follow the seeds, as it goes by the highest key each table holds by then.
    if (engine == Engine::PostgreSQL)
        advanceIdentities(connection);
    // With no steps delivered sys_SchemaVersion is not touched here.
    if (const int version = deliveredVersion(databaseDir); version > 0)
        recordVersion(connection, version);
    tx.commit();
}

// Builds the schema around rows the caller supplies: loadRows is called once, when tables and
// views exist but no separate index or trigger does. The delivered seeds are not run and the
// identity sequences are not advanced here.
void SchemaLoader::buildAround(Connection& connection, const QString& databaseDir,
                               const std::function<void()>& loadRows) {
    const Engine engine = connection.engine();
    const SchemaParts parts = readSchema(databaseDir, engine);
    ensureExtensions(connection);
    reportStep(QStringLiteral("Building the tables"));
    runAll(connection, parts.tables, engine, true);
    runAll(connection, parts.views, engine, true);
    loadRows();
    // The database is of the delivered version now, whatever the rows said.
    recordVersion(connection, deliveredVersion(databaseDir));
    // Made after the rows, each index is built once over the full table instead of growing with
    // each insert. A unique index therefore reports duplicate rows only here.
    runAll(connection, parts.indexes, engine, true,
           QStringLiteral("Building the indexes (%1 of %2)"));
    // Triggers come last, so they do not fire for the rows loadRows put in.
    runAll(connection, parts.triggers, engine, true,
           QStringLiteral("Building the triggers (%1 of %2)"));
}

// Returns the step files in the order they run and throws unless their numbers are 1, 2, 3 and so
// on. deliveredVersion counts on this: the number of files is the highest version only because
// none is missing or doubled.
QStringList SchemaLoader::steps(const QString& databaseDir) {
    static const QRegularExpression name(QStringLiteral("^(\\d+)_\\w+\\.sql$"));
    refuseUnsafeDir(databaseDir);
    const QStringList paths = sqlFiles(databaseDir + QStringLiteral("/steps"));
    for (qsizetype i = 0; i < paths.size(); ++i) {
        const QString file = QFileInfo(paths[i]).fileName();
        const QRegularExpressionMatch m = name.match(file);
        // With 001 and 003 the second file is number 3 where 2 is due, and it throws; two files
        // numbered 001 fail likewise. Numbers need leading zeros once there are ten: "10_a.sql"
        // sorts before "1_a.sql", so it would come first and be refused.
        if (!m.hasMatch() || m.captured(1).toInt() != i + 1)
            throw DbError(QStringLiteral("The schema step %1 is out of place: step %2 is named "
                                         "%3_<what>.sql, the steps numbered 1, 2, 3 ... in turn.")
                              .arg(file)
                              .arg(i + 1)
                              .arg(i + 1, 3, 10, QLatin1Char('0')),
                          QString());
    }
    return paths;
}

int SchemaLoader::deliveredVersion(const QString& databaseDir) {
    return static_cast<int>(steps(databaseDir).size());
}

// The old rows go first, so the table holds just the one version and not a history.
void SchemaLoader::recordVersion(Connection& connection, int version) {
    connection.execute(QStringLiteral("DELETE FROM sys_SchemaVersion"));
    if (version > 0)
        connection.execute(QStringLiteral("INSERT INTO sys_SchemaVersion (Version) VALUES (?)"),
                           {version});
}

// Runs the steps after version from, in order. The caller must hold the transaction, as
// bringSchemaForward does, or a failing step would leave the earlier ones in place with the old
// version still recorded.
void SchemaLoader::applySteps(Connection& connection, const QString& databaseDir, int from) {
    const QStringList paths = steps(databaseDir);
    if (from < 0 || from > paths.size())
        throw DbError(QStringLiteral("The schema steps cannot start from version %1: the steps "
                                     "bring versions 0 to %2 forward.")
                          .arg(from)
                          .arg(paths.size()),
                      QString());
    const Engine engine = connection.engine();
    // Step n is at index n - 1, so starting at index from skips what was already run: from 3 with
    // 5 files runs paths[3] and paths[4], which are steps 4 and 5.
    for (qsizetype i = from; i < paths.size(); ++i) {
        reportStep(QStringLiteral("Schema step %1 of %2: %3")
                       .arg(i + 1)
                       .arg(paths.size())
                       .arg(QFileInfo(paths[i]).completeBaseName()));
        std::vector<SchemaStatement> statements;
        for (const QString& s : splitStatements(forEngine(readText(paths[i]), engine)))
            statements.push_back({paths[i], s});
        runAll(connection, statements, engine, true);
    }
    // Recorded once, after the last step. When from is already the delivered version, no step runs
    // and nothing is written.
    if (paths.size() > from)
        recordVersion(connection, static_cast<int>(paths.size()));
}

// Searches the raw files without picking an engine, so tables made in either engine's sections are
// included. The names are lowered, and a table that a later step drops is still among them.
QSet<QString> SchemaLoader::tablesOfSteps(const QString& databaseDir) {
    static const QRegularExpression created(
        QStringLiteral("^\\s*CREATE\\s+TABLE\\s+(?:IF\\s+NOT\\s+EXISTS\\s+)?(\\w+)"),
        QRegularExpression::CaseInsensitiveOption | QRegularExpression::MultilineOption);
    QSet<QString> tables;
    for (const QString& path : steps(databaseDir)) {
        auto it = created.globalMatch(readText(path));
        while (it.hasNext())
            tables.insert(it.next().captured(1).toLower());
    }
    return tables;
}

// Collects every word in the steps after version from, lowered, SQL keywords and words in literals
// among them. A name's presence means only that those steps mention it, while its absence means
// that they do not.
QSet<QString> SchemaLoader::namesOfSteps(const QString& databaseDir, int from, Engine engine) {
    static const QRegularExpression word(QStringLiteral("[A-Za-z_][A-Za-z0-9_]*"));
    QSet<QString> names;
    const QStringList paths = steps(databaseDir);
    // A negative from counts as 0, so all steps are read.
    for (qsizetype i = std::max(from, 0); i < paths.size(); ++i) {
        QString text;
        // Going through splitStatements removes the comment lines, so words that stand only in
        // those are not counted.
        for (const QString& s : splitStatements(forEngine(readText(paths[i]), engine)))
            text += s + QLatin1Char('\n');
        auto it = word.globalMatch(text);
        while (it.hasNext())
            names.insert(it.next().captured().toLower());
    }
    return names;
}

// Gives the schema's statements as they would be run, in load's order and without the seeds. A
// statement that creates none of the listed kinds, such as an ALTER TABLE, is still returned, with
// an empty kind and name.
QList<SchemaLoader::Made> SchemaLoader::deliveredStatements(const QString& databaseDir,
                                                            Engine engine) {
    static const QRegularExpression created(
        QStringLiteral("^\\s*CREATE\\s+(?:OR\\s+REPLACE\\s+)?(?:UNIQUE\\s+|CONSTRAINT\\s+)?"
                       "(TABLE|VIEW|FUNCTION|PROCEDURE|INDEX|TRIGGER)\\s+(?:IF\\s+NOT\\s+"
                       "EXISTS\\s+)?(\\w+)"),
        QRegularExpression::CaseInsensitiveOption);
    const SchemaParts parts = readSchema(databaseDir, engine);
    QList<Made> out;
    for (const auto* part : {&parts.tables, &parts.views, &parts.indexes, &parts.triggers}) {
        for (const SchemaStatement& s : *part) {
            const QRegularExpressionMatch m = created.match(s.sql);
            out.append({m.hasMatch() ? m.captured(1).toLower() : QString(),
                        m.hasMatch() ? m.captured(2).toLower() : QString(),
                        mapTypeWords(s.sql, engine)});
        }
    }
    return out;
}

// Maps each table's lowered name to its mapped CREATE TABLE text.
QHash<QString, QString> SchemaLoader::tableStatements(const QString& databaseDir, Engine engine) {
    QHash<QString, QString> out;
    for (const Made& m : deliveredStatements(databaseDir, engine))
        if (m.kind == QLatin1String("table"))
            out.insert(m.name, m.sql);
    return out;
}

// Runs only the schema's ALTER TABLE ... SET (...) statements, so the storage settings can be put
// on tables that already exist without building anything. It opens no transaction of its own.
void SchemaLoader::applyStorageSettings(Connection& connection, const QString& databaseDir) {
    static const QRegularExpression setting(QStringLiteral("^ALTER\\s+TABLE\\s+\\w+\\s+SET\\s*\\("),
                                            QRegularExpression::CaseInsensitiveOption);
    for (const QString& path : sqlFiles(databaseDir + QStringLiteral("/schema")))
        for (const QString& s : splitStatements(forEngine(readText(path), connection.engine())))
            if (setting.match(s.trimmed()).hasMatch())
                connection.execute(mapTypeWords(s, connection.engine()));
}

// A database without the table counts as version 0, so bringSchemaForward runs all the steps on
// it. A table that is there but empty, or holds something other than a version, throws instead of
// being taken for 0.
int storedSchemaVersion(Connection& connection) {
    // PostgreSQL stores unquoted names in lower case, so the plain comparison finds the table;
    // SQLite keeps the name as it was written, so it is lowered first.
    const bool recorded =
        connection
            .scalar(connection.engine() == Engine::SQLite
                        ? QStringLiteral("SELECT COUNT(*) FROM sqlite_master WHERE type = 'table' "
                                         "AND lower(name) = 'sys_schemaversion'")
                        : QStringLiteral("SELECT COUNT(*) FROM information_schema.tables WHERE "
                                         "table_schema = current_schema() "
                                         "AND table_name = 'sys_schemaversion'"),
                    {}, 0)
            .toInt() > 0;
    if (!recorded)
        return 0;
    // Read as text, so that a value that is no whole number (SQLite stores text in the column as
    // it is given) is never taken for one.
    RecordSet rs = connection.query(
        QStringLiteral("SELECT CAST(Version AS TEXT) AS Version FROM sys_SchemaVersion"));
    // -1 is below every valid version, so it still stands after the loop only if there were no
    // rows. With several rows the highest counts.
    int version = -1;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        const std::optional<int> held = schemaVersionOf(rs.value(QStringLiteral("Version")));
        if (!held)
            throw DbError(QStringLiteral("The database's schema version \"%1\" is not a whole "
                                         "number of 0 or more.")
                              .arg(rs.text(QStringLiteral("Version")).left(40)),
                          QStringLiteral("sys_SchemaVersion"));
        version = std::max(version, *held);
    }
    if (version < 0)
        throw DbError(
            QStringLiteral("The database's table of its schema version holds no version."),
            QStringLiteral("sys_SchemaVersion"));
    return version;
}

// Accepts 0 or a number without sign, leading zero or fraction: "12" gives 12, while "012", "+12"
// and "12.0" give nothing. At most nine digits are allowed, so the largest, 999999999, still fits
// an int and toInt cannot overflow.
std::optional<int> schemaVersionOf(const QVariant& stored) {
    static const QRegularExpression whole(QStringLiteral("^(0|[1-9][0-9]{0,8})$"));
    if (stored.isNull())
        return std::nullopt;
    const QString text = stored.toString();
    if (!whole.match(text).hasMatch())
        return std::nullopt;
    return text.toInt();
}

// At most 63 characters, PostgreSQL's usual limit for a name, and none that would need quoting.
// The functions around it rely on this before they put a name into SQL text, where a parameter
// cannot stand.
bool isPlainIdentifier(const QString& name) {
    static const QRegularExpression re(QStringLiteral("^[A-Za-z_][A-Za-z0-9_]{0,62}$"));
    return re.match(name).hasMatch();
}

// PostgreSQL refuses CREATE DATABASE inside a transaction block, so the connection must not have
// one open. The name goes in unquoted and is stored in lower case.
void createPostgresDatabase(Connection& server, const QString& name, const QString& templateName,
                            const QString& owner) {
    if (!isPlainIdentifier(name))
        throw DbError(QStringLiteral("\"%1\" is not a valid database name.").arg(name), QString());
    QString sql = QStringLiteral("CREATE DATABASE %1").arg(name);
    if (!owner.isEmpty()) {
        if (!isPlainIdentifier(owner))
            throw DbError(QStringLiteral("\"%1\" is not a valid role name.").arg(owner), QString());
        sql += QStringLiteral(" OWNER %1").arg(owner);
    }
    // Without a template the locale has to be chosen, which createProgramDatabase does.
    if (templateName.isEmpty()) {
        createProgramDatabase(server, sql);
        return;
    }
    if (!isPlainIdentifier(templateName))
        throw DbError(QStringLiteral("\"%1\" is not a valid database name.").arg(templateName),
                      QString());
    // A copy of a database of the program has its locale.
    server.execute(sql + QStringLiteral(" TEMPLATE %1 STRATEGY FILE_COPY").arg(templateName));
}

void createProgramDatabase(Connection& server, const QString& createDatabase) {
    // C.UTF-8 folds the case of every letter as Unicode does ("I" and "i", "Ä" and "ä") and sorts
    // by the characters' numbers, whatever locale the server was made under (a Turkish server's
    // "I" is the capital of a dotless "ı", so "ADMIN" would not be "admin"); a server whose system
    // lacks it gets C, which folds the 26 Latin letters, as SQLite compares.
    std::optional<DbError> first;
    // template0 is needed because PostgreSQL refuses a locale or encoding that differs from that
    // of any other template.
    for (const QString& locale : {QStringLiteral("C.UTF-8"), QStringLiteral("C")}) {
        try {
            server.execute(createDatabase +
                           QStringLiteral(" TEMPLATE template0 ENCODING 'UTF8' LC_COLLATE '%1' "
                                          "LC_CTYPE '%1'")
                               .arg(locale));
            return;
        } catch (const DbError& e) {
            // 42809: the server's system has no such locale; anything else stops here.
            if (e.nativeCode() != QLatin1String("42809"))
                throw;
            // If C is refused as well, the caller gets the error about C.UTF-8, the locale really
            // wanted.
            if (!first)
                first = e;
        }
    }
    // Reached only when both locales failed with 42809, so first holds an error here.
    throw *first;
}

// FORCE ends the other sessions in the database, which would otherwise make the drop fail. A
// database that does not exist is no error. The connection must be to another database, as
// PostgreSQL does not drop the one in use.
void dropPostgresDatabase(Connection& server, const QString& name) {
    if (!isPlainIdentifier(name))
        throw DbError(QStringLiteral("\"%1\" is not a valid database name.").arg(name), QString());
    server.execute(QStringLiteral("DROP DATABASE IF EXISTS %1 WITH (FORCE)").arg(name));
}

// The name is lowered to match what createPostgresDatabase leaves in the catalogue: "Clinic" is
// created as clinic and looked up as clinic.
bool postgresDatabaseExists(Connection& server, const QString& name) {
    return server
               .scalar(QStringLiteral("SELECT COUNT(*) FROM pg_database WHERE datname = ?"),
                       {name.toLower()}, 0)
               .toInt() > 0;
}

} // namespace db
