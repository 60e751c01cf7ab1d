#pragma once

#include "platform/db/Connection.h"

#include <QByteArray>
#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <functional>
#include <optional>

namespace db {

// Builds the delivered database from database/schema/*.sql and database/seed/*.sql (see
// database/README.md for how those files are written). The server wizard, the embedded
// default and every test use it, so all three get the same database.
class SchemaLoader {
public:
    // The folder that holds schema/, seed/ and steps/: the one place decided when the program is
    // built (CMake's MEDIVANE_DATABASE_DIR, the source tree's database/ unless an installation
    // names its share folder), never looked for elsewhere.
    static QString defaultDatabaseDir();
    // Why the files of `databaseDir` may not be used, naming the folder or file: it is not there,
    // or it, a folder of it or one of its files is not plain, belongs to a user other than this
    // one or the system's, or may be written by another user, who could then change what the
    // database is built from or what runs when it is brought forward. Empty when they may.
    static QString databaseDirProblem(const QString& databaseDir);

    // Creates every table, index and view, then the delivered rows, inside one transaction.
    // Throws DbError naming the file and the statement that failed; nothing is left behind.
    static void load(Connection& connection, const QString& databaseDir);

    // The delivered schema without the delivered rows, around rows that come from elsewhere (a
    // restore's): the tables, functions and views, then `loadRows`, then the indexes and the
    // triggers, so that no trigger fires for a row loaded and no index is kept row by row. Runs
    // inside the caller's transaction. Throws DbError.
    static void buildAround(Connection& connection, const QString& databaseDir,
                            const std::function<void()>& loadRows);

    // The storage settings the delivered schema gives its tables on the connection's engine (its
    // statements "ALTER TABLE <table> SET (...)": PostgreSQL's autovacuum settings of the ledger's
    // totals), run again on a database made before them or by an earlier program. Throws
    // DbError.
    static void applyStorageSettings(Connection& connection, const QString& databaseDir);

    // A schema statement with the type words mapped to the engine's own.
    static QString mapTypeWords(const QString& sql, Engine engine);

    // A hash of every schema, seed and step file, to tell whether a prepared database is current.
    static QByteArray contentHash(const QString& databaseDir);

    // The steps that bring a database made by an earlier version of the schema forward:
    // database/steps/NNN_<what>.sql, written as the schema files are, where NNN is the version
    // the step brings a database to (001 takes a database made before versions were recorded,
    // version 0, to version 1). In order; throws DbError when the numbers do not run 1, 2, 3 ...
    // without a gap or a repeat.
    static QStringList steps(const QString& databaseDir);
    // The version of the delivered schema (database/schema): the number of its last step, 0 when
    // there is none. A database the loader builds records it.
    static int deliveredVersion(const QString& databaseDir);
    // Records `version` as the database's schema version, in place of the one it held (none for
    // 0, a database made before versions were recorded).
    static void recordVersion(Connection& connection, int version);
    // Runs the steps after version `from` up to the delivered version, in order and each
    // statement as written, inside the caller's transaction, then records the delivered version.
    // Throws DbError naming the step file and the statement that failed, and for a `from` below 0
    // or above the delivered version.
    static void applySteps(Connection& connection, const QString& databaseDir, int from);
    // The tables a step creates: a backup of an earlier version of a database lacks those.
    static QSet<QString> tablesOfSteps(const QString& databaseDir);
    // Every name the steps after version `from` use on `engine` (in lower case): the tables,
    // columns and other objects they make, change or take away, which a database of that
    // version may hold otherwise than the delivered schema does.
    static QSet<QString> namesOfSteps(const QString& databaseDir, int from, Engine engine);
    // A delivered statement with the engine's type words, and what it makes: its kind ("table",
    // "view", "function", "procedure", "index", "trigger"; empty for a statement that makes
    // none) and name, in lower case.
    struct Made {
        QString kind;
        QString name;
        QString sql;
    };
    // The delivered statements in the order the schema is built by: tables (and what stands
    // beside them, functions among it), views, indexes, triggers.
    static QList<Made> deliveredStatements(const QString& databaseDir, Engine engine);
    // The delivered statement that creates each table (by its name in lower case).
    static QHash<QString, QString> tableStatements(const QString& databaseDir, Engine engine);

    // Splits a script at lines that end with ';', leaving out '--' comment lines. A trigger's
    // body (BEGIN on a line of its own up to a line "END;") and a dollar-quoted function body
    // stay in the statement that creates them.
    static QStringList splitStatements(const QString& script);

    // The script as `engine` runs it: the lines between "-- [sqlite]" (or "-- [postgresql]")
    // and "-- [end]" belong to that engine alone and are blanked for the other; the rest is
    // common. Throws DbError for a marker out of place or a section never closed.
    static QString forEngine(const QString& script, Engine engine);
};

// Names of databases and similar server objects cannot be bound as parameters; they must be
// plain identifiers (a letter or '_', then letters, digits or '_', at most 63 characters).
bool isPlainIdentifier(const QString& name);

// On a PostgreSQL server connection: create / drop a database. `templateName` copies an
// existing database; `owner`, when given, owns the new one. Throws DbError, also for a name that
// is not a plain identifier.
void createPostgresDatabase(Connection& server, const QString& name,
                            const QString& templateName = QString(),
                            const QString& owner = QString());
// `createDatabase` ("CREATE DATABASE name OWNER role", the names quoted as the caller needs)
// made as every database of the program is made: from template0, in UTF-8, under a locale whose
// case-blind comparisons do not follow the server's own (C.UTF-8, or C where the server's system
// lacks it). Throws DbError.
void createProgramDatabase(Connection& server, const QString& createDatabase);
void dropPostgresDatabase(Connection& server, const QString& name);
bool postgresDatabaseExists(Connection& server, const QString& name);

// The schema version the database holds: 0 for a database made before versions were recorded
// (it has no sys_SchemaVersion). Throws DbError, naming the value, when what the table holds is
// no whole number of 0 or more, or when it holds no row.
int storedSchemaVersion(Connection& connection);

// A stored schema version as its text gives it: a whole number of 0 or more written as such
// ("4", never "04", "4.0", "-1" or "4; x"); nullopt for anything else.
std::optional<int> schemaVersionOf(const QVariant& stored);

} // namespace db
