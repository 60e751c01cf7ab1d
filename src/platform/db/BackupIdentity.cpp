/*
 * Tells whose a backup file is and carries the live database's own backup settings across a
 * restore. For the first, a reader for SQLite files or one for PostgreSQL archives fills the same
 * small record, which is then compared with what the connection's database holds. For the second,
 * keepBackupSettings must run while the live rows are still there, and putBackBackupSettings later
 * writes its result over the restored rows. The identity is read as the smallest non-empty value
 * on every path, so file and database are compared alike.
 */
#include "platform/db/BackupIdentity.h"

#include "platform/db/DumpArchive.h"
#include "platform/db/RecordSet.h"
#include "platform/db/SqliteFile.h"

#include <QSet>
#include <QUuid>

#include <algorithm>

namespace db {

namespace {

// `column` must be given in lower case: SQLite's names are lowered for the comparison, and
// PostgreSQL stores unquoted names in lower case. Asking first lets a caller avoid naming a column
// that an earlier schema lacks, which would fail the query.
bool hasSettingsColumn(Connection& c, const QString& column) {
    const QString sql =
        c.engine() == Engine::SQLite
            ? QStringLiteral("SELECT COUNT(*) FROM pragma_table_info('gen_AppConfig') WHERE "
                             "lower(name) = ?")
            : QStringLiteral("SELECT COUNT(*) FROM information_schema.columns WHERE "
                             "table_schema = current_schema() AND table_name = 'gen_appconfig' "
                             "AND column_name = ?");
    return c.scalar(sql, {column}, 0).toInt() > 0;
}

// What a backup file says of whose it is.
struct FileSettings {
    bool ofThisProgram = false; // its settings, users and backup devices are there
    QString identity;
    QString device;   // SQLite: the backup device its settings name
    QString database; // PostgreSQL: the database the archive was taken of
};

// The names in `tables` must already be in lower case, as both readers below insert them; further
// tables do no harm.
bool holdsProgramTables(const QSet<QString>& tables) {
    static const QSet<QString> program{QStringLiteral("gen_appconfig"), QStringLiteral("employees"),
                                       QStringLiteral("sys_backupdevices")};
    return tables.contains(program);
}

// A file that cannot be opened or lacks the program's tables gives the default record, with
// ofThisProgram false. So does an error partway, which also drops a device name already read.
FileSettings sqliteFileSettings(const QString& path) {
    FileSettings f;
    ReadOnlySqlite file(path);
    sqlite3* handle = file.handle();
    if (!handle)
        return f;
    try {
        QSet<QString> tables;
        SqliteStatement list(handle, QStringLiteral("SELECT lower(name) FROM sqlite_master WHERE "
                                                    "type = 'table'"));
        while (list.step())
            tables.insert(list.text(0));
        if (!holdsProgramTables(tables))
            return f;
        SqliteStatement device(handle, QStringLiteral("SELECT BackUpAlias FROM gen_AppConfig"));
        if (device.step())
            f.device = device.text(0);
        // Without this test a file of an earlier schema would fail on the missing column, and the
        // catch below would then deny that it is this program's at all.
        SqliteStatement column(handle, QStringLiteral("SELECT COUNT(*) FROM pragma_table_info("
                                                      "'gen_AppConfig') WHERE lower(name) = "
                                                      "'databaseidentity'"));
        if (column.step() && sqlite3_column_int(column.get(), 0) > 0) {
            // MIN without GROUP BY returns one row even when nothing matches, so a NULL, not a
            // missing row, means that no identity is held.
            SqliteStatement identity(handle,
                                     QStringLiteral("SELECT MIN(DatabaseIdentity) FROM "
                                                    "gen_AppConfig WHERE DatabaseIdentity <> ''"));
            if (identity.step() && sqlite3_column_type(identity.get(), 0) != SQLITE_NULL)
                f.identity = identity.text(0);
        }
    } catch (const DbError&) {
        return {};
    }
    f.ofThisProgram = true;
    return f;
}

FileSettings archiveSettings(const QString& path) {
    FileSettings f;
    const DumpArchive archive = readDumpArchive(path);
    if (!archive.error.isEmpty())
        return f;
    QSet<QString> tables;
    // Points into `archive.entries`, so it is valid only while `archive` lives.
    const DumpEntry* settingsRows = nullptr;
    for (const DumpEntry& e : archive.entries) {
        if (e.nameSpace != QLatin1String("public"))
            continue;
        if (e.desc == QLatin1String("TABLE"))
            tables.insert(e.tag.toLower());
        else if (e.desc == QLatin1String("TABLE DATA") && e.tag == QLatin1String("gen_appconfig"))
            settingsRows = &e;
    }
    if (!holdsProgramTables(tables))
        return f;
    f.ofThisProgram = true;
    f.database = archive.database;
    if (!settingsRows)
        return f;
    // The rows carry no column names, so the identity's place comes from the column list of the
    // COPY statement. If that list cannot be had or lacks the column, the index is -1 and the file
    // still counts as this program's, without an identity.
    const qsizetype column = copiedColumns(settingsRows->tag, settingsRows->copyStmt)
                                 .value_or(QStringList())
                                 .indexOf(QStringLiteral("databaseidentity"));
    if (column < 0)
        return f;
    QStringList held;
    readArchiveRows(path, *settingsRows, [&](const QList<QByteArray>& fields) {
        // In COPY's text format \N stands for NULL. Skipping it and empty fields matches the SQL
        // condition DatabaseIdentity <> ''.
        if (column < fields.size() && fields.at(column) != "\\N" && !fields.at(column).isEmpty())
            held << QString::fromUtf8(fields.at(column));
        return true;
    });
    // min_element on an empty list returns the end, which must not be dereferenced.
    if (!held.isEmpty())
        f.identity = *std::min_element(held.cbegin(), held.cend());
    return f;
}

} // namespace

QString databaseIdentity(Connection& connection) {
    if (!hasSettingsColumn(connection, QStringLiteral("databaseidentity")))
        return {};
    return connection
        .scalar(QStringLiteral("SELECT MIN(DatabaseIdentity) FROM gen_AppConfig WHERE "
                               "DatabaseIdentity <> ''"))
        .toString();
}

// The connection only chooses the reader by its engine; its database is not queried.
QString backupFileIdentity(Connection& connection, const QString& filePath) {
    return (connection.engine() == Engine::SQLite ? sqliteFileSettings(filePath)
                                                  : archiveSettings(filePath))
        .identity;
}

bool isBackupOfThisDatabase(Connection& connection, const QString& filePath) {
    const bool lite = connection.engine() == Engine::SQLite;
    const FileSettings file = lite ? sqliteFileSettings(filePath) : archiveSettings(filePath);
    if (!file.ofThisProgram)
        return false;
    const QString mine = databaseIdentity(connection);
    // Identities decide only when both sides have one: "a1" against "b2" is false even if the
    // device names agree, while "a1" against an empty one falls through to the older comparison
    // below.
    if (!mine.isEmpty() && !file.identity.isEmpty())
        return file.identity == mine;
    if (!lite)
        return file.database == connection.settings().database;
    const QString device =
        connection.scalar(QStringLiteral("SELECT BackUpAlias FROM gen_AppConfig")).toString();
    return file.device.compare(device, Qt::CaseInsensitive) == 0;
}

KeptBackupSettings keepBackupSettings(Connection& live) {
    KeptBackupSettings kept;
    RecordSet settings = live.query(QStringLiteral("SELECT BackUpAlias FROM gen_AppConfig"));
    // Kept apart from the device, since a settings row can be there with a NULL BackUpAlias.
    kept.hasSettings = !settings.isEmpty();
    if (kept.hasSettings)
        kept.device = settings.value(QStringLiteral("BackUpAlias"));
    kept.identity = databaseIdentity(live);
    RecordSet devices = live.query(
        QStringLiteral("SELECT DeviceName, DeviceType, PhysicalPath FROM sys_BackupDevices"));
    // The order of the values must stay that of the placeholders in putBackBackupSettings, which
    // passes each list on as it is.
    for (devices.moveFirst(); !devices.eof(); devices.moveNext())
        kept.devices.append({devices.value(0), devices.value(1), devices.value(2)});
    return kept;
}

// The restored database must already have the DatabaseIdentity column, as the UPDATE names it
// without asking. The file's devices are deleted first, so that none of them remains beside the
// kept ones.
void putBackBackupSettings(Connection& restored, const KeptBackupSettings& kept) {
    restored.execute(QStringLiteral("DELETE FROM sys_BackupDevices"));
    for (const QVariantList& d : kept.devices)
        restored.execute(QStringLiteral("INSERT INTO sys_BackupDevices (DeviceName, DeviceType, "
                                        "PhysicalPath) VALUES (?, ?, ?)"),
                         d);
    // A live database without an identity (its settings row gone) takes a new one: never that
    // of the database the rows came from.
    const QString identity =
        kept.identity.isEmpty() ? QUuid::createUuid().toString(QUuid::Id128) : kept.identity;
    restored.execute(
        QStringLiteral("UPDATE gen_AppConfig SET BackUpAlias = ?, DatabaseIdentity = ?"),
        {kept.hasSettings ? kept.device : QVariant(), identity});
}

} // namespace db
