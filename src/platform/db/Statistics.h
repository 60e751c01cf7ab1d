#pragma once

namespace db {

class Connection;

// SQLite's statistics for its query planner (sqlite_stat1), kept at the points SQLite recommends,
// so that a plan never depends on a user's file never having been analysed. Nothing on
// PostgreSQL, whose autovacuum keeps its own.
//
// At the open: a file with tables but no statistics at all (made before they were kept, or never
// analysed) is analysed, once (about two seconds on a file of years). At the close: PRAGMA
// optimize, which analyses again the tables the connection used whose statistics are missing or
// that grew many times over since they were taken; it never waits for a lock another connection
// holds, and it is left out while a transaction is open. The whole of each index is read, not a
// bounded sample (PRAGMA analysis_limit): the first rows of an index hold a few days or one
// session, and statistics taken from them made some reports' plans slower than none. Neither fails
// the open or the close: a file that cannot be written (read-only, busy) keeps the statistics it
// has.
void analyseIfNeverAnalysed(Connection& connection);
void optimiseBeforeClose(Connection& connection);

} // namespace db
