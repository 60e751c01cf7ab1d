#pragma once

#include "platform/db/RecordSet.h"

#include <QString>
#include <QtGlobal>

namespace db {

class Connection;

// A stored row that the open transaction of a connection read and locked (lockStoredRecord): what
// the layer that locked a record hands the layers that write it, so that a save locks its record
// once. A function given a LockedRow writes on the lock its caller holds; one given a bare key
// takes the lock itself. Made only by lockStoredRecord; empty (no row) when none was stored.
class LockedRow {
public:
    LockedRow() = default;

    const QString& table() const { return table_; }
    qint64 key() const { return key_; }
    // The row as it was read under the lock: the columns lockStoredRecord was asked for.
    const RecordSet& row() const { return row_; }
    bool isEmpty() const { return row_.isEmpty(); }
    // Whether the lock is held by the transaction open on `connection` now: false once that
    // transaction has ended, and for another connection's.
    bool heldIn(const Connection& connection) const;
    // The row, for a layer that writes `table` on this lock in the transaction open on
    // `connection`. A row of another table, or one whose lock that transaction does not hold, is a
    // fault of the caller (the record would be written unlocked): std::logic_error saying `what`.
    const RecordSet& heldRowOf(const Connection& connection, const QString& table,
                               const char* what) const;

private:
    friend LockedRow lockStoredRecord(Connection& connection, const QString& table,
                                      const QString& keyColumn, qint64 key, const QString& columns);
    const Connection* connection_ = nullptr;
    quint64 transaction_ = 0;
    QString table_;
    qint64 key_ = 0;
    RecordSet row_;
};

// The stored row of `table` whose `keyColumn` holds `key` (its `columns`), read and locked until
// the transaction ends, as lockStoredRow (Transaction.h) reads and locks it, as a LockedRow to
// hand on.
LockedRow lockStoredRecord(Connection& connection, const QString& table, const QString& keyColumn,
                           qint64 key, const QString& columns = QStringLiteral("*"));

} // namespace db
