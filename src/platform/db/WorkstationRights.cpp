#include "platform/db/WorkstationRights.h"

#include "platform/db/RecordSet.h"

namespace db {

namespace {

// What makes an employee a user: never written by the workstations' role itself. A new
// employee's code it writes (the window's insert); his login name and discontinuing him go
// through the account functions.
const QStringList& guardedEmployeeColumns(bool inserting) {
    static const QStringList onInsert{QStringLiteral("loginname")};
    static const QStringList onUpdate{QStringLiteral("employeecode"), QStringLiteral("loginname"),
                                      QStringLiteral("discontinue")};
    return inserting ? onInsert : onUpdate;
}

QString joinedIdentifiers(const QStringList& names) {
    QStringList out;
    for (const QString& n : names)
        out << delimitedIdentifier(n);
    return out.join(QStringLiteral(", "));
}

} // namespace

const QStringList& ownerOnlyTables() {
    static const QStringList tables{QStringLiteral("sec_passwords"), QStringLiteral("sec_sessions"),
                                    QStringLiteral("sec_challenges")};
    return tables;
}

const QStringList& readOnlyTables() {
    static const QStringList tables{
        QStringLiteral("logininfo"),         QStringLiteral("sec_rightsgroups"),
        QStringLiteral("sec_rightsobjects"), QStringLiteral("rightsobjects"),
        QStringLiteral("sys_schemaversion"), QStringLiteral("sys_backupdevices")};
    return tables;
}

QString delimitedIdentifier(const QString& name) {
    QString n = name;
    n.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + n + QLatin1Char('"');
}

QStringList workstationRoles(Connection& connection) {
    QStringList roles;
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
    const QString grantee = delimitedIdentifier(role);
    const QString schema = owner.scalar(QStringLiteral("SELECT current_schema()")).toString();
    owner.execute(
        QStringLiteral("GRANT USAGE ON SCHEMA %1 TO %2").arg(delimitedIdentifier(schema), grantee));
    // The program's relations, the extension's own left out.
    RecordSet rs = owner.query(QStringLiteral(
        "SELECT c.relname AS Name, c.relkind AS Kind FROM pg_class c "
        "WHERE c.relnamespace = CAST(current_schema() AS regnamespace) "
        "AND c.relkind IN ('r', 'p', 'v', 'm', 'f', 'S') AND NOT EXISTS (SELECT 1 FROM pg_depend "
        "d WHERE d.classid = CAST('pg_class' AS regclass) AND d.objid = c.oid "
        "AND d.deptype = 'e') ORDER BY c.relname"));
    QStringList all, writable, readable, sequences;
    for (rs.moveFirst(); !rs.eof(); rs.moveNext()) {
        const QString name = rs.text(QStringLiteral("Name"));
        const QString kind = rs.text(QStringLiteral("Kind"));
        const QString quoted =
            delimitedIdentifier(schema) + QLatin1Char('.') + delimitedIdentifier(name);
        if (kind == QLatin1String("S")) {
            sequences << quoted;
            continue;
        }
        all << quoted;
        if (ownerOnlyTables().contains(name))
            continue;
        const bool table = kind == QLatin1String("r") || kind == QLatin1String("p");
        if (!table || readOnlyTables().contains(name) || name == QLatin1String("employees"))
            readable << quoted;
        else
            writable << quoted;
    }
    const auto run = [&](const QString& pattern, const QStringList& objects) {
        if (!objects.isEmpty())
            owner.execute(pattern.arg(objects.join(QStringLiteral(", ")), grantee));
    };
    run(QStringLiteral("REVOKE ALL ON TABLE %1 FROM %2"), all);
    run(QStringLiteral("GRANT SELECT, INSERT, UPDATE, DELETE ON TABLE %1 TO %2"), writable);
    run(QStringLiteral("GRANT SELECT ON TABLE %1 TO %2"), readable);
    // Reading a sequence is reading where a table's keys stand (a backup writes it); taking a key
    // is an insert, which the table's own rights decide.
    run(QStringLiteral("REVOKE ALL ON SEQUENCE %1 FROM %2"), sequences);
    run(QStringLiteral("GRANT USAGE, SELECT, UPDATE ON SEQUENCE %1 TO %2"), sequences);

    // An employee's own particulars, not what makes him a user.
    const QString employees = delimitedIdentifier(schema) + QStringLiteral(".\"employees\"");
    if (!all.contains(employees))
        return;
    RecordSet columns = owner.query(
        QStringLiteral(
            "SELECT attname FROM pg_attribute WHERE attrelid = CAST(? AS regclass) AND attnum > 0 "
            "AND NOT attisdropped ORDER BY attnum"),
        {employees});
    QStringList insertable, updatable;
    for (columns.moveFirst(); !columns.eof(); columns.moveNext()) {
        const QString column = columns.text(QStringLiteral("attname"));
        if (!guardedEmployeeColumns(true).contains(column))
            insertable << column;
        if (!guardedEmployeeColumns(false).contains(column))
            updatable << column;
    }
    owner.execute(
        QStringLiteral("GRANT INSERT (%1), UPDATE (%2) ON TABLE %3 TO %4")
            .arg(joinedIdentifiers(insertable), joinedIdentifiers(updatable), employees, grantee));
}

} // namespace db
