#pragma once

#include "platform/db/Connection.h"
#include "platform/db/ToolRun.h"

#include <QHash>
#include <QList>
#include <QSet>
#include <QString>
#include <QStringList>

#include <utility>

struct sqlite3;

// What a backup of this program holds, told apart from anything else: the schema of a backup is
// compared, object by object and definition by definition, with the schema the delivered files
// (database/schema) build, before anything of the backup is used.
namespace db {

// One object of a schema: its kind ("table", "trigger", "function" ...), its name (lower case;
// "table name" for what belongs to a table, such as a trigger or a constraint) and the text
// that defines it.
struct SchemaObject {
    QString kind;
    QString name;
    QString text;
    // Of a delivered object: the text that stands for it as well (as a restored database gives it
    // back, when that differs); empty when there is none.
    QString otherText = QString();
};

// Empty when `backup` holds exactly the delivered objects with their definitions, else why not:
// it holds no tables, lacks delivered tables, holds an object the delivered schema does not have,
// holds one defined otherwise, or lacks one.
QString schemaDifference(const QList<SchemaObject>& backup, const QList<SchemaObject>& delivered);

// The objects of `objects` but those the steps after an earlier schema version name (`names`,
// from SchemaLoader::namesOfSteps): an object goes by its own name (a function's without its
// arguments, a trigger's or a constraint's without its table). A backup of that version holds
// the objects left exactly as the delivered schema does; those the steps make, change or take
// away it holds as that version had them, which the steps then bring forward.
QList<SchemaObject> withoutNamed(const QList<SchemaObject>& objects, const QSet<QString>& names);
// Why a backup of schema version `version`, newer than the `delivered` version this program knows,
// is refused.
QString newerSchemaRefusal(int version, int delivered);
// The name an object goes by in `withoutNamed`.
QString ownName(const SchemaObject& object);

// SQLite: the objects of a database as it keeps them (its own internal ones left out).
QList<SchemaObject> sqliteSchemaObjects(sqlite3* handle);
// The delivered schema's objects on SQLite, built once per program in a database in memory.
// Throws DbError when the delivered files cannot be read or built.
const QList<SchemaObject>& deliveredSqliteSchema();
// The columns of each delivered table on SQLite (by its name in lower case), in their order, with
// their declared types: "name type" in lower case.
const QHash<QString, QStringList>& deliveredSqliteColumns();

// PostgreSQL: what a restore takes from a pg_dump archive, found by reading its table of contents
// alone (never by running anything of it) and comparing it, entry by entry, with the delivered
// schema: its objects with their definitions and drop statements, and the COPY statement of each
// table's rows. A restore takes the rows only, under COPY statements of its own.
struct ArchivePlan {
    QString refusal;  // why the archive is refused; empty when its rows may be restored
    QString database; // the name of the database it is a backup of
    // The COPY statement of each table's rows as pg_restore writes it out (without its line
    // end), and the table it fills.
    QHash<QString, QString> copyStatements;
    QHash<QString, QStringList> columns; // table -> the columns of its rows, in their order
    QHash<QString, qint64> sequenceNext; // sequence -> the next value it gave
    QSet<QString> ownerOnlyHeld;         // the owner's own tables the archive holds
    // The schema version the archive holds (0 for one made before versions were recorded).
    int version = 0;
    // Of an archive of an earlier version, each of its tables with the statement of this program
    // that builds it as it stood then, for its rows to be brought forward by the steps before
    // they are restored: the delivered statement, or for a table the steps change its columns
    // alone. Empty for an archive of the delivered version.
    QList<std::pair<QString, QString>> earlierTables;
    // The delivered statements of the views, functions, indexes and triggers such an archive
    // holds as delivered, built over its rows before the steps run.
    QStringList earlierObjects;
};
// `helper` is a connection to the live database as `login` (the owner of the program's schema),
// on which the delivered schema is built for a moment in a schema of its own to be compared.
ArchivePlan planArchiveRestore(Connection& helper, const RoleLogin& login, const QString& archive);

} // namespace db
