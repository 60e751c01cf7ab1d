#pragma once

#include <QSet>
#include <QString>

namespace db {

// Why the indexes of the SQLite database file at `path` cannot be taken as they stand; empty when
// every index holds exactly one entry for each row of its table its condition takes, with the
// values that row gives, in the index's own order, a unique index no key twice among them, and
// every value of every table is one a statement storing it would have kept as it is (a number in
// a column of numbers, a text in a column of texts). Each table and each index is read once, on
// `readers` read-only connections side by side: an entry is summed up by a hash keyed afresh for
// each call, which the file cannot foresee, and the sums and counts of an index and of its table
// must be equal. The file is not changed, nor is anything of it run: the entries of an index are
// read as the rows of a table this connection alone sees, and the values a table gives an index
// are worked out by the index's definition, which the caller has found to be the program's own.
// The tables and indexes `passOver` names (in lower case) are left out, neither read nor their
// definitions: those a restore makes afresh itself (a table's indexes go with it).
QString sqliteIndexDisagreement(const QString& path, int readers,
                                const QSet<QString>& passOver = {});

} // namespace db
