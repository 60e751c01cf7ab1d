#include "platform/db/Transaction.h"

#include "platform/db/Connection.h"
#include "platform/db/LockedRow.h"
#include "platform/db/RecordSet.h"

#include <algorithm>
#include <stdexcept>

namespace db {

namespace {

// A stable 32-bit code of a name: the same on every workstation and in every run.
qint32 nameCode(const QString& name) {
    quint32 h = 2166136261u;
    for (const char ch : name.toLower().toUtf8()) {
        h ^= static_cast<unsigned char>(ch);
        h *= 16777619u;
    }
    return static_cast<qint32>(h);
}

} // namespace

Transaction::Transaction(Connection& connection, Kind kind) : connection_(connection) {
    connection_.beginTransaction(kind);
    active_ = true;
}

Transaction::~Transaction() {
    if (active_)
        connection_.rollbackTransaction();
}

void Transaction::commit() {
    if (!active_)
        return;
    active_ = false;
    foundCommitted_ = connection_.commitTransaction();
}

void Transaction::rollback() {
    if (!active_)
        return;
    active_ = false;
    connection_.rollbackTransaction();
}

namespace {

// The name under which the open transaction notes a series' lock it holds.
QString heldSeriesName(const QString& table, const QString& series, qint64 sessionId) {
    return QStringLiteral("series %1/%2 %3")
        .arg(table.trimmed().toLower(), series.trimmed().toLower())
        .arg(static_cast<qint32>(sessionId));
}

// Whether the series' lock is still to be taken by the open transaction, noting that it is taken
// now: a lock held already is never asked for again, so a save that takes one series from two
// places waits on it and sends its statement once.
bool seriesLockToTake(Connection& c, const QString& table, const QString& series,
                      qint64 sessionId) {
    if (!c.inTransaction() || c.engine() != Engine::PostgreSQL)
        return false;
    const QString held = heldSeriesName(table, series, sessionId);
    if (c.holdsLock(held))
        return false;
    c.noteHeldLock(held);
    return true;
}

} // namespace

Statement seriesLockValue(Connection& c, const QString& table, const QString& series,
                          qint64 sessionId) {
    if (!seriesLockToTake(c, table, series, sessionId))
        return {};
    // Held until the transaction ends; other takers of the series and session wait here. Two
    // series whose codes collide only wait for each other, they never share a number.
    return Statement(
        QStringLiteral("pg_advisory_xact_lock(CAST(? AS INTEGER), CAST(? AS INTEGER))"),
        {nameCode(table.trimmed() + QLatin1Char('/') + series.trimmed()),
         static_cast<qint32>(sessionId)});
}

void lockNumberSeries(Connection& c, const QString& table, const QString& series,
                      qint64 sessionId) {
    const Statement lock = seriesLockValue(c, table, series, sessionId);
    // Nothing waits for its answer: it goes with the statement after it, which runs once it is
    // held.
    if (!lock.sql.isEmpty())
        c.executeLater(QStringLiteral("SELECT ") + lock.sql, lock.params);
}

namespace {

const char* const kRowLock = "pg_advisory_xact_lock";
const char* const kSharedRowLock = "pg_advisory_xact_lock_shared";

// "(SELECT COUNT(pg_advisory_xact_lock(<table>, k)) FROM (VALUES (?), ... [UNION stored]) ORDER
// BY k)": the rows' locks taken one after another in the keys' order as the count is made
// (`shared`: their shared form).
Statement rowLocks(Connection& c, const QString& table, const QList<qint64>& keys,
                   const Statement& storedKeys = {}, bool shared = false) {
    if ((keys.isEmpty() && storedKeys.sql.isEmpty()) || !c.inTransaction() ||
        c.engine() != Engine::PostgreSQL)
        return {};
    QList<qint64> sorted = keys;
    std::sort(sorted.begin(), sorted.end());
    sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
    Statement s(QStringLiteral("(SELECT COUNT(%1(CAST(? AS INTEGER), CAST(k.Id AS INTEGER))) "
                               "FROM (SELECT u.Id FROM (")
                    .arg(shared ? QLatin1String(kSharedRowLock) : QLatin1String(kRowLock)),
                {nameCode(table.trimmed())});
    if (!sorted.isEmpty()) {
        s.add(QStringLiteral("SELECT v.Id FROM (VALUES "));
        for (qsizetype i = 0; i < sorted.size(); ++i)
            s.add(i == 0 ? QStringLiteral("(CAST(? AS BIGINT))") : QStringLiteral(", (?)"),
                  {sorted.at(i)});
        s.add(QStringLiteral(") AS v (Id)"));
    }
    if (!storedKeys.sql.isEmpty()) {
        if (!sorted.isEmpty())
            s.add(QStringLiteral(" UNION "));
        s.add(QStringLiteral("SELECT DISTINCT CAST(w.Id AS BIGINT) FROM ("));
        s.add(storedKeys);
        s.add(QStringLiteral(") AS w (Id) WHERE w.Id IS NOT NULL"));
    }
    s.add(QStringLiteral(") AS u (Id) ORDER BY u.Id) k)"));
    return s;
}

} // namespace

void lockRows(Connection& c, const QString& table, const QList<qint64>& keys,
              const Statement& storedKeys) {
    const Statement locks = rowLocks(c, table, keys, storedKeys);
    if (!locks.sql.isEmpty())
        c.executeLater(QStringLiteral("SELECT ") + locks.sql, locks.params);
}

void shareRows(Connection& c, const QString& table, const QList<qint64>& keys) {
    const Statement locks = rowLocks(c, table, keys, {}, true);
    if (!locks.sql.isEmpty())
        c.executeLater(QStringLiteral("SELECT ") + locks.sql, locks.params);
}

bool waitedForSharedRows(const DbError& error) {
    return error.stop() == DbError::Stop::LockWait &&
           error.sql().contains(QLatin1String(kSharedRowLock));
}

void lockNumberSeries(Connection& c, const QString& table, const QString& series, qint64 sessionId,
                      const QString& rowsTable, const QList<qint64>& rowKeys) {
    const Statement locks = rowLocks(c, rowsTable, rowKeys);
    if (locks.sql.isEmpty())
        return lockNumberSeries(c, table, series, sessionId);
    const Statement lock = seriesLockValue(c, table, series, sessionId);
    if (lock.sql.isEmpty()) {
        c.executeLater(QStringLiteral("SELECT ") + locks.sql, locks.params);
        return;
    }
    // The select list's values are worked out in their order: the series first.
    c.executeLater(QStringLiteral("SELECT ") + lock.sql + QStringLiteral(", ") + locks.sql,
                   lock.params + locks.params);
}

RecordSet lockStoredRow(Connection& c, const QString& table, const QString& keyColumn, qint64 key,
                        const QString& columns) {
    // Names of the program's own tables and columns, never typed text.
    QString sql = QStringLiteral("SELECT %1 FROM %2 WHERE %3 = ?").arg(columns, table, keyColumn);
    if (c.inTransaction() && c.engine() == Engine::PostgreSQL)
        sql += QStringLiteral(" FOR UPDATE");
    return c.query(sql, {key});
}

LockedRow lockStoredRecord(Connection& c, const QString& table, const QString& keyColumn,
                           qint64 key, const QString& columns) {
    LockedRow locked;
    locked.row_ = lockStoredRow(c, table, keyColumn, key, columns);
    locked.connection_ = &c;
    locked.transaction_ = c.transactionNumber();
    locked.table_ = table;
    locked.key_ = key;
    return locked;
}

bool LockedRow::heldIn(const Connection& c) const {
    return connection_ == &c && transaction_ != 0 && c.transactionNumber() == transaction_;
}

const RecordSet& LockedRow::heldRowOf(const Connection& c, const QString& table,
                                      const char* what) const {
    if (table_.compare(table, Qt::CaseInsensitive) != 0 || !heldIn(c))
        throw std::logic_error(what);
    return row_;
}

namespace {

// The rows of `keys` (ascending, each once) read in that order, each locked as `lock` says on
// PostgreSQL inside a transaction (the lock taken in the rows' order).
RecordSet storedRowsLocked(Connection& c, const QString& table, const QString& keyColumn,
                           const QList<qint64>& keys, const QString& columns, const char* lock) {
    QList<qint64> sorted = keys;
    std::sort(sorted.begin(), sorted.end());
    sorted.erase(std::unique(sorted.begin(), sorted.end()), sorted.end());
    if (sorted.isEmpty())
        return RecordSet();
    QVariantList values;
    for (const qint64 key : sorted)
        values << key;
    // Names of the program's own tables and columns, never typed text; the keys bound.
    Statement s(QStringLiteral("SELECT %1 FROM %2 WHERE 1 = 1").arg(columns, table));
    s.addIn(keyColumn, values);
    s.add(QStringLiteral(" ORDER BY %1").arg(keyColumn));
    if (c.inTransaction() && c.engine() == Engine::PostgreSQL)
        s.add(QLatin1String(lock));
    return c.query(s.sql, s.params);
}

} // namespace

RecordSet lockStoredRows(Connection& c, const QString& table, const QString& keyColumn,
                         const QList<qint64>& keys, const QString& columns) {
    return storedRowsLocked(c, table, keyColumn, keys, columns, " FOR UPDATE");
}

RecordSet holdStoredRows(Connection& c, const QString& table, const QString& keyColumn,
                         const QList<qint64>& keys) {
    return storedRowsLocked(c, table, keyColumn, keys, keyColumn, " FOR SHARE");
}

SaveRefused::SaveRefused(const QString& message, Kind kind)
    : std::runtime_error(message.toStdString()), message_(message), kind_(kind) {}

SaveRefused::SaveRefused(const QString& message, const QString& title, bool notice)
    : std::runtime_error(message.toStdString()), message_(message), title_(title),
      kind_(notice ? Notice : Fault) {}

namespace {

QString lostCommitMessage(CommitOutcome outcome) {
    if (outcome == CommitOutcome::Unknown)
        return QStringLiteral(
            "The Connection To The Server Was Lost And Could Not Be Restored: Whether It Was "
            "Saved Is Not Known.");
    return kLostNothingSaved;
}

} // namespace

RecordGone::RecordGone()
    : SaveRefused(
          QStringLiteral("This Record No Longer Exists. It Was Deleted From Another Workstation."),
          Notice) {}

RecordChanged::RecordChanged(bool deleting)
    : SaveRefused(deleting ? QStringLiteral("This Record Was Changed On Another Workstation Since "
                                            "It Was Shown, So It Was Not Deleted. Please Look At "
                                            "It Again.")
                           : QStringLiteral("This Record Was Changed On Another Workstation Since "
                                            "It Was Shown, So Your Change Was Not Saved. Please "
                                            "Cancel, Look At It Again And Enter Your Change Once "
                                            "More."),
                  Notice) {}

CommitLost::CommitLost(CommitOutcome outcome, const LostCommit& commit)
    : SaveRefused(lostCommitMessage(outcome)), outcome_(outcome), commit_(commit) {}

} // namespace db
