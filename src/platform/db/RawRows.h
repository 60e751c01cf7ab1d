#pragma once

#include "platform/db/Statement.h"

#include <QByteArrayView>
#include <QHash>
#include <QList>
#include <QString>
#include <QVariant>
#include <QVector>

#include <array>
#include <compare>
#include <functional>

namespace db {

class Connection;

// What a cell of a raw read holds.
enum class RawKind : quint8 { Null, Integer, Real, Text };

// The current row of a raw read (readRaw): cells straight from the engine's own interface
// (SQLite's statement, PostgreSQL's libpq result), without a QVariant per cell. Valid only while
// the read is at that row; the texts point into the engine's buffers.
class RawRow {
public:
    virtual ~RawRow() = default;
    virtual int fieldCount() const = 0;
    virtual QString fieldName(int i) const = 0;
    // How the engine gave the cell: a whole number, a fraction (PostgreSQL's NUMERIC and floating
    // columns), text (every other type), or NULL.
    virtual RawKind kind(int i) const = 0;
    virtual qint64 integer(int i) const = 0; // 0 for NULL
    virtual double number(int i) const = 0;  // 0 for NULL
    // The cell's text in UTF-8 as the engine writes it (a number as its digits); empty for NULL.
    virtual QByteArrayView utf8(int i) const = 0;
    bool isNull(int i) const { return kind(i) == RawKind::Null; }
    // The cell as a value read through Qt would show it: a whole number as its digits, a fraction
    // in its shortest form (12.5, not 12.5000), a date as yyyy-MM-dd, a date-time as
    // yyyy-MM-ddTHH:mm:ss.zzz, a flag as true or false; empty for NULL.
    virtual QString displayText(int i) const = 0;
    // The same text in UTF-8, appended to `out` (without a QString for the texts the engine
    // already gives as they are shown).
    virtual void appendDisplay(int i, QByteArray& out) const { out += displayText(i).toUtf8(); }
    // The cell as a typed value (a whole number, a fraction or a text; null for NULL).
    QVariant value(int i) const;
};

// Reads a query forward only through the engine's own row access, for results too large to
// take cell by cell through Qt (lists of every patient, sums over the ledger's totals): `each`
// sees every row once and runs no statement of its own on the connection. The statement's values
// bind as Connection binds them. The number of rows read; DbError when the query fails.
int readRaw(Connection& connection, const Statement& statement,
            const std::function<void(const RawRow&)>& each);

// Statements run one after the other outside a transaction, each a transaction of its own that
// has committed before the next one runs, all sent in one round trip on PostgreSQL (libpq's
// pipeline): what one must commit before the next may see it (a log-on's answer counted before it
// is judged). `each` sees the rows of each with its index in `statements`. Every statement runs;
// the first failure is then thrown as DbError.
void readRawInTurn(Connection& connection, const QList<Statement>& statements,
                   const std::function<void(int, const RawRow&)>& each);

// The sums per key of a statement's rows (key, v1 ... vn, all whole numbers, NULL counting as 0):
// what "GROUP BY key" with SUM of each value gives, as whole numbers. SQLite's grouping costs
// several times more than stepping through the rows, so there the rows are read raw and added up
// in memory; PostgreSQL groups them on the server and sends the sums. DbError when a sum would
// not fit a 64-bit whole number.
QHash<qint64, QVector<qint64>> sumByKey(Connection& connection, const Statement& rows, int values);
// Several such sums (`values` of each), and the rows of `alongside` handed to `each`, read
// together: on PostgreSQL outside a transaction in one round trip (readRawInTurn), anywhere else
// one after the other. The sums in the order of `rows`.
QList<QHash<qint64, QVector<qint64>>> sumsByKeyWith(Connection& connection,
                                                    const QList<Statement>& rows, int values,
                                                    const Statement& alongside,
                                                    const std::function<void(const RawRow&)>& each);
// A key of up to four whole numbers (the parts not given 0), ordered part by part.
struct SumKey {
    std::array<qint64, 4> parts{};
    friend auto operator<=>(const SumKey&, const SumKey&) = default;
};
inline size_t qHash(const SumKey& key, size_t seed = 0) {
    return qHashMulti(seed, key.parts[0], key.parts[1], key.parts[2], key.parts[3]);
}
// The same for a key of `keys` columns, at most four (k1 ... km, v1 ... vn): "GROUP BY k1, ...,
// km".
QHash<SumKey, QVector<qint64>> sumByKeys(Connection& connection, const Statement& rows, int keys,
                                         int values);

} // namespace db
