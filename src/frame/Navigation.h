#pragma once

#include "platform/db/RecordSet.h"
#include "platform/db/Statement.h"

#include <QString>
#include <QStringList>

#include <functional>
#include <tuple>

// Record navigation of the data windows: each move opens the one record to show and recomputes
// the window's counters, all in one statement. The window keeps this state and passes it on each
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
    qint64 position = 0;     // 1-based rank of the shown key; 0 when there is none
    qint64 highestKey = 0;
    qint64 lowestKey = 0;
    qint64 currentKey = 0;
    qint64 recordCount = 0; // rows of the base statement

    // The counters above, as one value.
    using Counters = std::tuple<qint64, qint64, qint64, qint64, qint64>;
    Counters counters() const { return {position, highestKey, lowestKey, currentKey, recordCount}; }
    // What the last move counted, over which base: while the base and the counters above stay as
    // it left them, the next move counts only what changed since (see NavigateRecords); a window
    // that sets them itself makes the next move count every row again.
    struct Counted {
        db::Statement base;
        Counters counters;
        bool valid = false;
    } counted;
    // The next move counts every row of the base again (the window loaded anew).
    void forgetCounts() { counted.valid = false; }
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

// Opens the record of `move` and recomputes the counters, in one statement that reads the key's
// index, never the rows of the base whole: the first move over a base counts its rows; the next
// ones, over the same base, count what changed since the move before (the rows added above the
// highest key, the record shown gone, as the window's own save and delete and other
// workstations' new records change them) and place the record from the nearer end or the record
// shown before. Where a move finds a change it cannot count so (the lowest or highest record gone
// but for the one shown, a record asked for by its key gone), it counts the rows again, in the same
// statement. A record another workstation deletes elsewhere in the base, or one that enters it
// below its highest key, is counted from the next count of every row (forgetCounts). At the ends it
// says "You are at the Last Record..." / "You are at the First Record..." and changes nothing.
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

// The move that shows the neighbour of a deleted record: the nearest lower key, else the nearest
// higher one, else the newest (it was the only record).
Move MoveAfterDelete(qint64 deletedKey, qint64 lowestKey, qint64 highestKey);
