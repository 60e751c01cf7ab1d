/*
 * Turns the registered limits into the PostgreSQL grants that decide what the workstations' role
 * can reach. The limits sit in one process-wide store and are joined with this layer's own
 * whenever they are needed. A role is made first, then admitted to the database before its tables
 * are built, and given its final rights once they stand: everything is revoked and granted again,
 * relation by relation. Names reach these statements quoted, either by the server's format() or by
 * delimitedIdentifier, because such statements take no bound parameters.
 */
#include "platform/db/WorkstationRights.h"

#include "platform/db/RecordSet.h"
#include "platform/db/Registered.h"
#include "platform/db/ToolRun.h"

#include <algorithm>
#include <utility>

namespace db {

namespace {

// A static inside a function is built on the first call, so a limit can be registered even while
// other static objects are still being initialised.
Registered<WorkstationLimits>& registeredLimits() {
    static Registered<WorkstationLimits> limits;
    return limits;
}

// The database layer's own tables: where its backups go and the schema's version, which steer
// every workstation and which the role reads, and the save tokens, each written by its own server
// process's saves alone through the owner's functions (a row another session could write or read
// would let it make a lost save look committed).
WorkstationLimits ownLimits() {
    WorkstationLimits own;
    own.ownerOnly = {QStringLiteral("sys_savetokens")};
    own.readOnly = {QStringLiteral("sys_schemaversion"), QStringLiteral("sys_backupdevices")};
    return own;
}

// Every registered limit with the layer's own, as one.
WorkstationLimits allLimits() {
    // Joined afresh at each call, so a limit registered later shows up in the next call. The lists
    // are appended as they are: a table named by two limits appears twice.
    WorkstationLimits all = ownLimits();
    for (const auto& [name, limits] : registeredLimits()) {
        all.ownerOnly << limits.ownerOnly;
        all.readOnly << limits.readOnly;
        all.columns << limits.columns;
    }
    return all;
}

QString joinedIdentifiers(const QStringList& names) {
    QStringList out;
    for (const QString& n : names)
        out << delimitedIdentifier(n);
    return out.join(QStringLiteral(", "));
}

// The columns of `table` (schema-qualified, delimited) that the role writes: every one of its
// columns but those `limited` names.
QStringList columnsBut(Connection& owner, const QString& table, const QStringList& limited) {
    // System columns have an attnum below 1 and a dropped column keeps its row, hence the two
    // filters. The cast to regclass parses `table` as an SQL name, so a mixed-case name has to
    // arrive quoted.
    RecordSet columns = owner.query(
        QStringLiteral(
            "SELECT attname FROM pg_attribute WHERE attrelid = CAST(? AS regclass) AND attnum > 0 "
            "AND NOT attisdropped ORDER BY attnum"),
        {table});
    QStringList out;
    for (columns.moveFirst(); !columns.eof(); columns.moveNext()) {
        const QString column = columns.text(QStringLiteral("attname"));
        // The comparison is exact and the catalogue gives names as stored, so a limit must spell
        // the column in the same case to hold it back.
        if (!limited.contains(column))
            out << column;
    }
    return out;
}

} // namespace

void registerWorkstationLimits(const QString& name, const WorkstationLimits& limits) {
    registerNamed(registeredLimits(), name, limits);
}

QStringList ownerOnlyTables() {
    return allLimits().ownerOnly;
}

QString delimitedIdentifier(const QString& name) {
    QString n = name;
    // A quote inside the name is doubled so that it cannot end the identifier: a"b becomes "a""b".
    // Quoting also stops the server folding the name to lower case, so it must be spelt as stored.
    n.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + n + QLatin1Char('"');
}

void executeFormatted(Connection& connection, const QString& pattern, const QVariantList& values) {
    // Without values the pattern runs as it stands and format() never sees it, so a literal
    // percent sign is doubled only when there are values.
    if (values.isEmpty()) {
        connection.execute(pattern);
        return;
    }
    QVariantList params{pattern};
    params << values;
    QStringList marks;
    for (qsizetype i = 0; i < values.size(); ++i)
        marks << QStringLiteral("CAST(? AS text)");
    connection.execute(connection
                           .scalar(QStringLiteral("SELECT format(CAST(? AS text), %1)")
                                       .arg(marks.join(QStringLiteral(", "))),
                                   params)
                           .toString());
}

void makeProgramRole(Connection& server, const QString& role, const QString& password) {
    const bool exists =
        server.scalar(QStringLiteral("SELECT COUNT(*) FROM pg_roles WHERE rolname = ?"), {role})
            .toInt() > 0;
    // CREATE ROLE fails on a name already taken. The attributes that follow are the same either
    // way, so an existing role also loses whichever of them it had.
    QString pattern = exists ? QStringLiteral("ALTER ROLE %I") : QStringLiteral("CREATE ROLE %I");
    pattern +=
        QStringLiteral(" LOGIN NOSUPERUSER NOCREATEDB NOCREATEROLE NOREPLICATION NOBYPASSRLS");
    QVariantList values{role};
    // With no password the clause is left out and an existing role keeps the one it has.
    if (!password.isEmpty()) {
        pattern += QStringLiteral(" PASSWORD %L");
        values << encryptedRolePassword(server, role, password);
    }
    executeFormatted(server, pattern, values);
}

void admitWorkstationsRole(Connection& server, Connection& owner, const QString& database,
                           const QString& role) {
    // PUBLIC may connect to a new database by default, so granting CONNECT to one role shuts
    // nobody out until this is revoked.
    executeFormatted(server, QStringLiteral("REVOKE ALL ON DATABASE %I FROM PUBLIC"), {database});
    executeFormatted(server, QStringLiteral("GRANT CONNECT ON DATABASE %I TO %I"),
                     {database, role});
    executeFormatted(owner, QStringLiteral("REVOKE CREATE ON SCHEMA public FROM PUBLIC"), {});
    executeFormatted(owner, QStringLiteral("GRANT USAGE ON SCHEMA public TO %I"), {role});
    // Default privileges cover only what the role running the statement creates later, so this
    // goes through `owner` and before the tables exist. They ignore the registered limits, which
    // grantWorkstationRights applies afterwards.
    executeFormatted(owner,
                     QStringLiteral("ALTER DEFAULT PRIVILEGES IN SCHEMA public GRANT SELECT, "
                                    "INSERT, UPDATE, DELETE ON TABLES TO %I"),
                     {role});
    executeFormatted(owner,
                     QStringLiteral("ALTER DEFAULT PRIVILEGES IN SCHEMA public GRANT USAGE, "
                                    "SELECT, UPDATE ON SEQUENCES TO %I"),
                     {role});
}

QStringList workstationRoles(Connection& connection) {
    QStringList roles;
    // aclexplode gives one row per grant. A database still on its default privileges has a null
    // list and yields no rows; grantee 0 is PUBLIC, and DISTINCT folds a role granted by several
    // grantors into one.
    RecordSet rs = connection.query(
        QStringLiteral("SELECT DISTINCT pg_get_userbyid(a.grantee) AS RoleName FROM pg_database d, "
                       "aclexplode(d.datacl) a WHERE d.datname = current_database() AND "
                       "a.privilege_type = 'CONNECT' AND a.grantee <> 0 AND a.grantee <> d.datdba "
                       "ORDER BY 1"));
    for (rs.moveFirst(); !rs.eof(); rs.moveNext())
        roles << rs.text(QStringLiteral("RoleName"));
    return roles;
}

void grantWorkstationRights(Connection& owner, const QString& role) {
    // The test is on the registered limits, since allLimits always holds this layer's own tables
    // and is never empty. It comes before the first statement, so a refusal changes nothing.
    if (registeredLimits().isEmpty())
        throw DbError(QStringLiteral("The limits of the workstations' role are not known to this "
                                     "program: the role %1 is given no rights.")
                          .arg(role),
                      QString());
    // limitedColumns keeps pointers into this object's `columns`, so it must stay alive and
    // unchanged until the last loop is done.
    const WorkstationLimits limits = allLimits();
    const QString grantee = delimitedIdentifier(role);
    const QString schema = owner.scalar(QStringLiteral("SELECT current_schema()")).toString();
    const QString inSchema = delimitedIdentifier(schema) + QLatin1Char('.');
    owner.execute(
        QStringLiteral("GRANT USAGE ON SCHEMA %1 TO %2").arg(delimitedIdentifier(schema), grantee));
    // The program's relations, the extension's own left out.
    RecordSet rs = owner.query(QStringLiteral(
        "SELECT c.relname AS Name, c.relkind AS Kind FROM pg_class c "
        "WHERE c.relnamespace = CAST(current_schema() AS regnamespace) "
        "AND c.relkind IN ('r', 'p', 'v', 'm', 'f', 'S') AND NOT EXISTS (SELECT 1 FROM pg_depend "
        "d WHERE d.classid = CAST('pg_class' AS regclass) AND d.objid = c.oid "
        "AND d.deptype = 'e') ORDER BY c.relname"));
    QStringList all, writable, readable, deletable, sequences;
    QList<std::pair<QString, const WorkstationLimits::Columns*>> limitedColumns;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        const QString name = rs.text(QStringLiteral("Name"));
        const QString kind = rs.text(QStringLiteral("Kind"));
        const QString quoted = inSchema + delimitedIdentifier(name);
        if (kind == QLatin1String("S")) {
            sequences << quoted;
            continue;
        }
        // Added before the owner-only test, so that the revoke below also reaches the tables that
        // get no grant back.
        all << quoted;
        if (limits.ownerOnly.contains(name))
            continue;
        const bool table = kind == QLatin1String("r") || kind == QLatin1String("p");
        const auto limited =
            std::find_if(limits.columns.cbegin(), limits.columns.cend(),
                         [&](const WorkstationLimits::Columns& c) { return c.table == name; });
        // The strictest limit wins: owner-only was skipped above, read-only comes next, then
        // column limits, and only a table under none of them is fully writable. Views,
        // materialized views and foreign tables are read only, whatever the limits say.
        if (!table || limits.readOnly.contains(name)) {
            readable << quoted;
        } else if (limited != limits.columns.cend()) {
            readable << quoted;
            // DELETE has no column form, so it is granted on the whole table or not at all.
            if (limited->deletes)
                deletable << quoted;
            limitedColumns.append({quoted, &*limited});
        } else {
            writable << quoted;
        }
    }
    // An empty list would leave a statement without an object, which is a syntax error, so it is
    // skipped.
    const auto run = [&](const QString& pattern, const QStringList& objects) {
        if (!objects.isEmpty())
            owner.execute(pattern.arg(objects.join(QStringLiteral(", ")), grantee));
    };
    // The revoke must come before the grants. On a table it also clears column grants, so a column
    // newly added to a limit loses what an earlier run gave it.
    run(QStringLiteral("REVOKE ALL ON TABLE %1 FROM %2"), all);
    run(QStringLiteral("GRANT SELECT, INSERT, UPDATE, DELETE ON TABLE %1 TO %2"), writable);
    run(QStringLiteral("GRANT SELECT ON TABLE %1 TO %2"), readable);
    run(QStringLiteral("GRANT DELETE ON TABLE %1 TO %2"), deletable);
    // Reading a sequence is reading where a table's keys stand (a backup writes it); taking a key
    // is an insert, which the table's own rights decide.
    run(QStringLiteral("REVOKE ALL ON SEQUENCE %1 FROM %2"), sequences);
    run(QStringLiteral("GRANT USAGE, SELECT, UPDATE ON SEQUENCE %1 TO %2"), sequences);

    // The columns of a limited table that the role writes: all but those its limit names.
    for (const auto& [table, limit] : limitedColumns) {
        // A grant on the whole table would cover every column, so the allowed ones are listed
        // instead. With columns a, b, c and notUpdated holding b, the role gets UPDATE ("a", "c").
        const QStringList insertable = columnsBut(owner, table, limit->notInserted);
        const QStringList updatable = columnsBut(owner, table, limit->notUpdated);
        if (!insertable.isEmpty())
            owner.execute(QStringLiteral("GRANT INSERT (%1) ON TABLE %2 TO %3")
                              .arg(joinedIdentifiers(insertable), table, grantee));
        if (!updatable.isEmpty())
            owner.execute(QStringLiteral("GRANT UPDATE (%1) ON TABLE %2 TO %3")
                              .arg(joinedIdentifiers(updatable), table, grantee));
    }
}

} // namespace db
