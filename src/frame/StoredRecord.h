#pragma once

#include "platform/db/RecordSet.h"

namespace db {
class Connection;
}

#include <QString>
#include <QStringList>
#include <QVariant>

namespace frame {

// What tells a record as a window showed it from the record as it is stored now: an edit or a
// delete compares the two under the record's lock (db::lockStoredRow), and refuses a record
// another workstation changed meanwhile.

// A stored value as one text: two values read alike from the same column give the same text, a
// NULL none that any value gives.
QString storedText(const QVariant& value);

// Whether every column of `stored`'s current row that `shown`'s current row holds as well has
// the same value in both (the columns `shown` holds beside the table's, a joined title or the
// navigation's counters, are no part of the record).
bool sameStoredRow(const db::RecordSet& shown, const db::RecordSet& stored);

// Each row of `rows` over `columns` as one text, the texts sorted: two reads of the same rows
// give the same list, whatever order each read them in.
QStringList storedRows(db::RecordSet rows, const QStringList& columns);

// Rows of storedRows whose first column is each row's own key: whether every row of `shown` is
// stored still, the same. Rows stored meanwhile under new keys are not looked at.
bool sameKeptRows(const QStringList& shown, const QStringList& stored);

// The record `key` of `table` taken for an edit or a delete inside its transaction, before
// anything is written: locked and read again (db::lockStoredRow); db::RecordGone when it is no
// longer stored, db::RecordChanged when it is stored otherwise than `shown` holds it
// (sameStoredRow). The row read.
db::RecordSet takeStoredRow(db::Connection& c, const QString& table, const QString& keyColumn,
                            qint64 key, const db::RecordSet& shown, bool deleting);

} // namespace frame
