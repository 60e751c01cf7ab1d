#pragma once

#include "platform/db/Backup.h"
#include "platform/db/BackupIdentity.h"
#include "platform/db/Connection.h"
#include "platform/db/ToolRun.h"

#include <QDeadlineTimer>
#include <QList>
#include <QString>
#include <QStringList>

#include <functional>
#include <stdexcept>
#include <utility>

struct sqlite3;

// What the backup (Backup.cpp), the restore (Restore.cpp) and the restore of each engine
// (SqliteRestore.cpp, ArchiveRestore.cpp) share; for those files alone.
namespace db {

// The pages a restore copies between two signs of life: 16 MiB of pages of 4 KiB.
constexpr int kPagesPerStep = 4096;

// The SQLite handle of the connection; none on PostgreSQL.
inline sqlite3* sqliteHandle(Connection& c) {
    return c.engine() == Engine::SQLite ? static_cast<sqlite3*>(c.nativeHandle()) : nullptr;
}

// Copies database `from` into database `to` with the online backup; false with the reason. While
// the destination is locked elsewhere it keeps trying until `deadline` and then gives up with
// restoreBusyText(); the destination is then unchanged (the copy is one transaction there).
// `pagesPerStep` above 0 copies that many pages at a time, telling the work's progress report
// that it is alive between: only for a source nobody else writes meanwhile (a write by another
// connection starts the copy again). `beforeLastStep`, when given, runs once before the step that
// would end the copy (the destination unchanged until then); the copy is given up, the
// destination unchanged, when it returns a reason, which is the error then.
bool copySqlite(sqlite3* from, sqlite3* to, const QDeadlineTimer& deadline, QString* error,
                int pagesPerStep = -1, const std::function<QString()>& beforeLastStep = {});

// Removes a temporary database file with whatever the engine wrote beside it.
void removeTemporary(const QString& temporary);

// A backup whose rows turned out not to be what this program's backups hold: why.
class RowsRefused : public std::runtime_error {
public:
    explicit RowsRefused(const QString& why) : std::runtime_error("rows refused"), why_(why) {}
    const QString& why() const { return why_; }

private:
    QString why_;
};

// The columns of each table ("name type"), in the order a judgement names them.
using TableColumns = QList<std::pair<QString, QStringList>>;

// The tables the steps brought forward from a backup's schema version `version` (`forward`)
// judged against the delivered ones just built (`delivered`): none of them is a table the delivered
// schema lacks, and a delivered table holds the same columns there, whatever their order. A
// delivered table is passed over when `passOver` says so (`lacking`: it was not brought forward).
// Throws RowsRefused with the first difference.
void judgeBroughtForward(const TableColumns& forward, const TableColumns& delivered, int version,
                         const std::function<bool(const QString& table, bool lacking)>& passOver);

// "The backup file ... cannot be restored: <reason>."
QString restoreRefusalText(const QString& filePath, const QString& reason);

// How long a restore waits for other workstations: the command time-out, or 30 seconds when the
// connection sets none.
int restoreWaitSeconds(const Connection& c);

// What a restore keeps of the live database whatever the backup holds: its backup settings
// (BackupIdentity.h) and what the layers above registered (registerRestoreKeeping), read from
// the live database when made.
class KeptLiveRows {
public:
    KeptLiveRows(Connection& live, const RestoreOptions& options);
    // Puts them into the rows about to replace the live database's, inside the restore's
    // transaction, and has the registered refusals judge the rows then; what the backup would
    // have changed and was kept (RestoreOutcome::keptOverFile). Throws RowsRefused with the first
    // refusal, DbError on a failure.
    QStringList putBackAndJudge(Connection& restored) const;

private:
    KeptBackupSettings settings_;
    QList<RestorePutBack> putBacks_;
};

// What a restore gives the work that sorts and sums over every row (the indexes it builds, the
// restore checks) on PostgreSQL, for its transaction alone.
constexpr const char* kRestoreWorkMemory = "256MB";

// The registered restore checks over the restored database before it takes the live one's place
// (SQLite: the working database; PostgreSQL: the restored tables inside the restore's own
// transaction, where no other workstation sees or writes them before the commit, so that what
// they mend is what the file needed), what they mended added to `restored`; a failure naming the
// check's error when one fails, the live database then staying as it was. With `only`, the check
// of that place in the registration alone.
RestoreOutcome checkRestored(Connection& connection, const QString& filePath,
                             RestoreOutcome restored, qsizetype only = -1);

// How many restore checks are registered.
qsizetype restoreCheckCount();

// The restore of each engine, as restoreDatabase describes it; SQLite with the restore checks,
// PostgreSQL without them.
RestoreOutcome restoreSqlite(Connection& connection, const QString& filePath,
                             const RestoreOptions& options);
RestoreOutcome restorePostgres(Connection& connection, const QString& filePath,
                               const RestoreOptions& options);

} // namespace db
