#include "platform/db/Backup.h"

#include "platform/db/BackupIdentity.h"
#include "platform/db/BackupParts.h"
#include "platform/db/Progress.h"
#include "platform/db/RecordSet.h"
#include "platform/db/Registered.h"

#include <QFileInfo>
#include <QHash>
#include <QSet>

#include <exception>
#include <utility>

// The restore as both engines run it: what the layers above register, what of the live database
// is kept, the checks after it; each engine's own restore is SqliteRestore.cpp's and
// ArchiveRestore.cpp's.
namespace db {

namespace {

// How long a restore waits for other workstations when the connection sets no time-out.
constexpr int kDefaultRestoreWaitSeconds = 30;

Registered<RestoreRefusal>& restoreRefusals() {
    static Registered<RestoreRefusal> refusals;
    return refusals;
}

Registered<RestoreKeeping>& restoreKeepings() {
    static Registered<RestoreKeeping> keepings;
    return keepings;
}

Registered<RestoreCheck>& restoreChecks() {
    static Registered<RestoreCheck> checks;
    return checks;
}

} // namespace

void judgeBroughtForward(const TableColumns& forward, const TableColumns& delivered, int version,
                         const std::function<bool(const QString& table, bool lacking)>& passOver) {
    const QString since =
        QStringLiteral("brought forward from its schema version %1, ").arg(version);
    QSet<QString> deliveredTables;
    for (const auto& [table, columns] : delivered)
        deliveredTables.insert(table);
    QHash<QString, QStringList> brought;
    for (const auto& [table, columns] : forward) {
        if (!deliveredTables.contains(table))
            throw RowsRefused(since + QStringLiteral("it holds the table %1, which this program's "
                                                     "database does not have")
                                          .arg(table));
        brought.insert(table, columns);
    }
    for (const auto& [table, columns] : delivered) {
        const bool lacking = !brought.contains(table);
        if (passOver(table, lacking))
            continue;
        if (lacking)
            throw RowsRefused(since + QStringLiteral("it lacks the table %1").arg(table));
        QStringList mine = brought.value(table);
        QStringList theirs = columns;
        mine.sort();
        theirs.sort();
        if (mine != theirs)
            throw RowsRefused(since + QStringLiteral("its table %1 holds other columns than this "
                                                     "program's database does")
                                          .arg(table));
    }
}

qsizetype restoreCheckCount() {
    return restoreChecks().size();
}

RestoreOutcome checkRestored(Connection& connection, const QString& filePath,
                             RestoreOutcome restored, qsizetype only) {
    const AliveWhileBusy checking(sqliteHandle(connection));
    const Registered<RestoreCheck>& checks = restoreChecks();
    for (qsizetype i = 0; i < checks.size(); ++i) {
        if (only >= 0 && i != only)
            continue;
        const Named<RestoreCheck>& c = checks.at(i);
        reportStep(QStringLiteral("Checking the restored %1").arg(c.name));
        try {
            // The working database of an SQLite restore is read by the checks at once, none
            // holding the write lock for its reads; it is thrown away when one fails, so a check's
            // mend needs no transaction of its own there. On PostgreSQL the checks run in the
            // restore's transaction, which one that fails takes back.
            // What a check sums up over every row is summed in memory, not on disk.
            if (connection.engine() == Engine::PostgreSQL)
                connection.execute(QStringLiteral("SELECT set_config('work_mem', ?, true)"),
                                   {QString::fromLatin1(kRestoreWorkMemory)});
            restored.repairs << c.value(connection);
        } catch (const std::exception& e) {
            const QString why = QString::fromLocal8Bit(e.what());
            return RestoreOutcome::failure(restoreRefusalText(
                filePath, QStringLiteral("checking the database it gives failed (%1)").arg(why)));
        }
    }
    return restored;
}

QString restoreRefusalText(const QString& filePath, const QString& reason) {
    // A reason that is a sentence of its own ends the text with its own full stop.
    return QStringLiteral("The backup file %1 cannot be restored: %2%3")
        .arg(filePath, reason, reason.endsWith(QLatin1Char('.')) ? QString() : QStringLiteral("."));
}

int restoreWaitSeconds(const Connection& c) {
    return c.commandTimeout() > 0 ? c.commandTimeout() : kDefaultRestoreWaitSeconds;
}

KeptLiveRows::KeptLiveRows(Connection& live, const RestoreOptions& options)
    : settings_(keepBackupSettings(live)) {
    for (const Named<RestoreKeeping>& k : restoreKeepings())
        putBacks_.append(k.value(live, options.takeFilesUsers));
}

QStringList KeptLiveRows::putBackAndJudge(Connection& restored) const {
    putBackBackupSettings(restored, settings_);
    QStringList kept;
    for (const RestorePutBack& putBack : putBacks_)
        kept << putBack(restored);
    for (const Named<RestoreRefusal>& r : restoreRefusals())
        if (const QString why = r.value(restored); !why.isEmpty())
            throw RowsRefused(why);
    return kept;
}

void registerRestoreRefusal(const QString& name, RestoreRefusal check) {
    registerNamed(restoreRefusals(), name, std::move(check));
}

void registerRestoreKeeping(const QString& name, RestoreKeeping keeping) {
    registerNamed(restoreKeepings(), name, std::move(keeping));
}

void registerRestoreCheck(const QString& name, RestoreCheck check) {
    registerNamed(restoreChecks(), name, std::move(check));
}

QString quotedFileText(const QString& text, int length) {
    QString line = text;
    for (QChar& c : line)
        if (c.category() == QChar::Other_Control || c == QChar::LineSeparator ||
            c == QChar::ParagraphSeparator)
            c = QLatin1Char(' ');
    // Never half a character.
    if (line.size() > length && length > 0 && line.at(length - 1).isHighSurrogate())
        --length;
    line = line.left(length);
    line.replace(QLatin1Char('"'), QLatin1String("\"\""));
    return QLatin1Char('"') + line + QLatin1Char('"');
}

QString restoreBusyText() {
    return QStringLiteral("Other workstations are using the database...");
}

QString restoreOwnerToAsk(Connection& connection) {
    if (connection.engine() != Engine::PostgreSQL)
        return {};
    RecordSet rs = connection.query(QStringLiteral(
        "SELECT pg_get_userbyid(d.datdba) AS Owner, current_user AS Login, r.rolsuper AS Super "
        "FROM pg_database d CROSS JOIN pg_roles r "
        "WHERE d.datname = current_database() AND r.rolname = current_user"));
    if (rs.isEmpty() || rs.value(QStringLiteral("Super")).toBool())
        return {};
    const QString owner = rs.text(QStringLiteral("Owner"));
    return owner == rs.text(QStringLiteral("Login")) ? QString() : owner;
}

RestoreOutcome restoreDatabase(Connection& connection, const QString& filePath,
                               const RestoreOptions& options) {
    if (!connection.isOpen())
        return RestoreOutcome::failure(QStringLiteral("The database connection is not open."));
    if (!QFileInfo(filePath).isFile())
        return RestoreOutcome::failure(
            QStringLiteral("The backup file %1 does not exist.").arg(filePath));
    if (connection.inTransaction())
        return RestoreOutcome::failure(
            QStringLiteral("A restore cannot run inside a transaction."));
    try {
        // Each engine checks the restored database before it replaces the live one.
        const RestoreOutcome restored = connection.engine() == Engine::SQLite
                                            ? restoreSqlite(connection, filePath, options)
                                            : restorePostgres(connection, filePath, options);
        if (!restored.done())
            return restored;
        // The statements prepared so far were made for the tables the restore replaced. (On
        // PostgreSQL the restore's checks ran on its own connection already.)
        connection.clearPreparedStatements();
        return restored;
    } catch (const DbError& e) {
        return RestoreOutcome::failure(e.message());
    }
}

} // namespace db
