#pragma once

#include "platform/db/RecordSet.h"
#include "platform/db/Statement.h"

#include <QString>
#include <QStringList>

#include <functional>

// Record navigation of the data windows: each move opens the one record to show and counts the
// window's counters, all in one statement. The window keeps this state and passes it on each
// call.
struct NavigationState {
    // A SELECT over `tableName` returning `keyColumn` under its own name, with its values bound;
    // it may end in a WHERE clause and has no ORDER BY after it.
    db::Statement base;
    QString tableName;
    QString keyColumn;

    // What the window shows with the record, read in the move's statement: select-list
    // expressions over the record's row (named `r`: a look-up's title), which the record then
    // holds beside its columns; and, where `lines` is set, the record's lines: the statement of
    // them whose record's key is `key` (an expression of the move's, of no values of its own)
    // with a column NavLine giving their order.
    QStringList shown;
    std::function<db::Statement(const QString& key)> lines;

    db::RecordSet recordSet; // the record shown: one row, or none
    // The lines read with it (`lines`), of the record `linesOf` (0: none read).
    db::RecordSet lineRows;
    qint64 linesOf = 0;
    qint64 position = 0; // 1-based rank of the shown key; 0 when there is none
    qint64 highestKey = 0;
    qint64 lowestKey = 0;
    qint64 currentKey = 0;
    qint64 recordCount = 0; // rows of the base
    // A move over more than a thousand rows opens its record without counting them all: its
    // counters then wait for the count (`countPending`, both 0 meanwhile), which PendingCount
    // reads and TakeCount takes.
    bool countPending = false;
};

// The moves of the navigation buttons and of the windows' own steps; a record key is asked for
// with NavigateToKey.
enum class Move {
    Newest,   // the highest key: after loading, saving, cancelling
    First,    // the stored lowest key
    Previous, // the highest key below the current one
    Next,     // the lowest key above the current one
    Last,     // the stored highest key
};

// Finds the first " WHERE " outside parentheses; `whereText` then holds the statement from the
// blank before it to its end. False (and `whereText` untouched) when there is none.
bool GetWhereClause(const QString& statement, QString& whereText);

// Opens the record of `move` and counts the counters afresh, in one statement: the ends and the
// record read from the key's index, the rows of the base and those up to the record opened counted
// in one pass, so that the counters are those of the rows as they are, whatever this window or
// other workstations added or deleted since; a base of more than a thousand rows is counted after
// the move instead (countPending). First and Last open the lowest and the highest record
// stored now; Next and Previous the nearest record beyond the one shown, and at the end (nothing
// beyond, the record shown still there) say "You are at the Last Record..." / "You are at the
// First Record..." and change nothing; when the record shown is gone and nothing is beyond it,
// the record at that end, with "The Record No Longer Exists.".
void NavigateRecords(NavigationState& state, Move move);
// Opens the record with `key` (a grid click, a search window's choice, a saved record). When it
// no longer exists in the base set (another workstation deleted it) it says "The Record No
// Longer Exists." and shows the nearest record instead: the next lower key, else the next higher.
// `quiet`: the nearest without the message (a document just saved as a kind the window does not
// list).
void NavigateToKey(NavigationState& state, qint64 key, bool quiet = false);
// Opens the record with `key` only: when the base set does not hold it, no record is open (the
// current key and the position are 0), the counts and the end keys those of the base set.
void NavigateToKeyOnly(NavigationState& state, qint64 key);

// The count a move left to follow (countPending), as one statement of its own: the rows of the
// base (NavCount), and those up to the record shown (NavPosition).
db::Statement PendingCount(const NavigationState& state);
// Takes the answer of PendingCount, read over `base` for the record `key`: true when the state
// still waits for that count (no move since), which it then shows.
bool TakeCount(NavigationState& state, const db::Statement& base, qint64 key, qint64 count,
               qint64 position);

// The move that shows the neighbour of a deleted record: the nearest lower key, else the nearest
// higher one, else the newest (it was the only record).
Move MoveAfterDelete(qint64 deletedKey, qint64 lowestKey, qint64 highestKey);
