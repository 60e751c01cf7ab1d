#pragma once

#include "platform/db/RecordSet.h"

#include <QString>

// Record navigation of the data windows: each move opens a record set holding only the record to
// show and recomputes the window's counters. The window keeps this state and passes it on each
// call.
struct NavigationState {
    // A SELECT over `tableName` returning `keyColumn`; it may end in a WHERE clause whose
    // conditions name only columns of that table, and has nothing after it. It is built from the
    // window's own numbers, never from typed text.
    QString baseStatement;
    QString tableName;
    QString keyColumn;

    db::RecordSet recordSet; // the record shown: one row, or none
    double position = 0;     // 1-based rank of the shown key; 0 when there is none
    double highestKey = 0;
    double lowestKey = 0;
    qint64 currentKey = 0;
    double recordCount = 0; // rows of the base statement
    double totalCount = 0;  // rows of the table under the base statement's WHERE clause
};

// Move codes; any other value opens the record with that key.
constexpr qint64 NavNewest = 0;    // the highest key (after loading, saving, cancelling)
constexpr qint64 NavFirst = -1;
constexpr qint64 NavPrevious = -2;
constexpr qint64 NavNext = -3;
constexpr qint64 NavLast = -4;

// Finds the first " WHERE " outside parentheses; `whereText` then holds the statement from the
// blank before it to its end. False (and `whereText` untouched) when there is none.
bool GetWhereClause(const QString& statement, QString& whereText);

// Opens the record of `move` and recomputes the counters. At the ends it says "You are at the
// Last Record..." / "You are at the First Record..." and changes nothing. When the record asked
// for no longer exists (another workstation deleted it) it says "The Record No Longer Exists."
// and shows the nearest record instead.
void NavigateRecords(NavigationState& state, qint64 move);
