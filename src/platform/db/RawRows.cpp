/*
 * Reads query results cell by cell from SQLite or libpq behind one row interface, and builds sums
 * per key on top of that. readRaw picks the engine and hands the caller's callback one row object
 * that moves along the result instead of being built anew for each row. The summing functions add
 * the rows up in memory on SQLite; on PostgreSQL they wrap the statement in a GROUP BY, so that
 * only the sums travel. Rows and views borrow the engine's memory, so a callback has to copy what
 * it wants to keep.
 */
#include "platform/db/RawRows.h"

#include "platform/db/Connection.h"
#include "platform/db/NumberText.h"
#include "platform/db/PgLink.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QStringList>

#include <libpq-fe.h>
#include <sqlite3.h>

#include <algorithm>
#include <charconv>
#include <cstdlib>
#include <memory>
#include <optional>
#include <vector>

namespace db {

namespace {

// The fewest digits that still read back as the same double: 12.50 gives 12.5.
QString shortestNumber(double d) {
    return QString::number(d, 'g', QLocale::FloatingPointShortest);
}

// --- SQLite ------------------------------------------------------------------------------------

class SqliteRow final : public RawRow {
public:
    // Borrows the statement, which readSqlite owns and steps. One object serves the whole read,
    // since the getters ask SQLite for the row the statement stands on.
    explicit SqliteRow(sqlite3_stmt* statement)
        : st_(statement), fields_(sqlite3_column_count(statement)) {}
    int fieldCount() const override { return fields_; }
    QString fieldName(int i) const override {
        return QString::fromUtf8(sqlite3_column_name(st_, i));
    }
    // SQLite types each cell, not the column, so one column may answer Integer in one row and Text
    // in the next.
    RawKind kind(int i) const override {
        switch (sqlite3_column_type(st_, i)) {
        case SQLITE_INTEGER:
            return RawKind::Integer;
        case SQLITE_FLOAT:
            return RawKind::Real;
        case SQLITE_NULL:
            return RawKind::Null;
        // Both texts and blobs end here.
        default:
            return RawKind::Text;
        }
    }
    qint64 integer(int i) const override { return sqlite3_column_int64(st_, i); }
    double number(int i) const override { return sqlite3_column_double(st_, i); }
    QByteArrayView utf8(int i) const override {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st_, i));
        // The length is asked after the text: sqlite3_column_text may convert the cell to UTF-8,
        // and the byte count has to be that of the converted form.
        return text ? QByteArrayView(text, sqlite3_column_bytes(st_, i)) : QByteArrayView();
    }
    QString displayText(int i) const override {
        // The kind first: reading a number as text converts the cell.
        switch (kind(i)) {
        case RawKind::Null:
            return {};
        case RawKind::Integer:
            return QString::number(integer(i));
        case RawKind::Real:
            return shortestNumber(number(i));
        case RawKind::Text:
            break;
        }
        const QByteArrayView t = utf8(i);
        return QString::fromUtf8(t.data(), t.size());
    }
    void appendDisplay(int i, QByteArray& out) const override {
        switch (kind(i)) {
        case RawKind::Null:
            return;
        case RawKind::Integer: {
            char digits[24];
            // The longest value, -9223372036854775808, takes 20 characters, so the buffer suffices
            // and the error code needs no check. to_chars writes no terminator; the length comes
            // from the end it returns.
            const auto end = std::to_chars(digits, digits + sizeof digits, integer(i)).ptr;
            out.append(digits, end - digits);
            return;
        }
        case RawKind::Real:
            out += shortestNumber(number(i)).toUtf8();
            return;
        case RawKind::Text: {
            const QByteArrayView t = utf8(i);
            out.append(t.data(), t.size());
        }
        }
    }

private:
    sqlite3_stmt* st_;
    int fields_;
};

// Prepares, binds, then steps until SQLite is done, and returns how many rows went to `each`. A
// failure midway throws after earlier rows were handed over, so what the callback gathered until
// then is not a complete result.
int readSqlite(Connection& c, const Statement& s, const QVariantList& values,
               const std::function<void(const RawRow&)>& each) {
    auto* handle = static_cast<sqlite3*>(c.nativeHandle());
    if (!handle)
        throw DbError(QStringLiteral("The database connection is not open."), s.sql);
    sqlite3_stmt* raw = nullptr;
    const QByteArray sql = s.sql.toUtf8();
    if (sqlite3_prepare_v2(handle, sql.constData(), static_cast<int>(sql.size()), &raw, nullptr) !=
        SQLITE_OK)
        throw DbError(QString::fromUtf8(sqlite3_errmsg(handle)), s.sql,
                      QString::number(sqlite3_errcode(handle)));
    // Finalizes the statement on every way out, a throw from a bind, a step or the callback
    // included.
    const std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> statement(raw, sqlite3_finalize);
    for (int i = 0; i < values.size(); ++i) {
        const QVariant& v = values.at(i);
        int rc;
        if (v.isNull()) {
            // SQLite numbers parameters from 1 while the list counts from 0: values.at(0) goes to
            // parameter 1.
            rc = sqlite3_bind_null(raw, i + 1);
        } else {
            switch (v.metaType().id()) {
            case QMetaType::Int:
            case QMetaType::UInt:
            case QMetaType::LongLong:
            case QMetaType::ULongLong:
            case QMetaType::Short:
            case QMetaType::UShort:
                rc = sqlite3_bind_int64(raw, i + 1, v.toLongLong());
                break;
            case QMetaType::Double:
            case QMetaType::Float:
                rc = sqlite3_bind_double(raw, i + 1, v.toDouble());
                break;
            case QMetaType::QByteArray: {
                const QByteArray b = v.toByteArray();
                // SQLITE_TRANSIENT makes SQLite take its own copy, needed because `b` is gone at
                // the end of this case, before the first step. The text below is bound the same
                // way for the same reason.
                rc = sqlite3_bind_blob(raw, i + 1, b.constData(), static_cast<int>(b.size()),
                                       SQLITE_TRANSIENT);
                break;
            }
            default: {
                // Texts, and dates as the ISO text the driver writes for them.
                const QByteArray t = v.toString().toUtf8();
                rc = sqlite3_bind_text(raw, i + 1, t.constData(), static_cast<int>(t.size()),
                                       SQLITE_TRANSIENT);
            }
            }
        }
        // More values than the statement has parameters end up here too, as SQLITE_RANGE.
        if (rc != SQLITE_OK)
            throw DbError(QString::fromUtf8(sqlite3_errmsg(handle)), s.sql, QString::number(rc));
    }
    const SqliteRow row(raw);
    int n = 0;
    for (;;) {
        const int rc = sqlite3_step(raw);
        if (rc == SQLITE_DONE)
            return n;
        // Whatever is neither a row nor the end stops the read, a busy database included; nothing
        // is retried here.
        if (rc != SQLITE_ROW)
            throw DbError(QString::fromUtf8(sqlite3_errmsg(handle)), s.sql, QString::number(rc));
        each(row);
        ++n;
    }
}

// --- PostgreSQL --------------------------------------------------------------------------------

using namespace pgtype;

class PostgresRow final : public RawRow {
public:
    // Looks the types up once per result, as PostgreSQL fixes them by column; types_ and kinds_
    // share the column index. A flag counts as Integer, so value() gives 1 where displayText()
    // gives "true". The result is borrowed and must outlive this object.
    explicit PostgresRow(const PGresult* result) : res_(result), fields_(PQnfields(result)) {
        kinds_.reserve(fields_);
        for (int i = 0; i < fields_; ++i) {
            const Oid t = PQftype(result, i);
            types_.push_back(t);
            kinds_.push_back(t == kInt8 || t == kInt2 || t == kInt4 || t == kOid || t == kBool
                                 ? RawKind::Integer
                             : t == kFloat4 || t == kFloat8 || t == kNumeric ? RawKind::Real
                                                                             : RawKind::Text);
        }
    }
    // `row` must be below the result's row count; the cell getters read at this row.
    void setRow(int row) { row_ = row; }
    int fieldCount() const override { return fields_; }
    QString fieldName(int i) const override { return QString::fromUtf8(PQfname(res_, i)); }
    RawKind kind(int i) const override {
        // libpq hands out an empty string for a NULL as well as for an empty text; only
        // PQgetisnull tells them apart.
        return PQgetisnull(res_, row_, i) ? RawKind::Null : kinds_[i];
    }
    qint64 integer(int i) const override {
        if (PQgetisnull(res_, row_, i))
            return 0;
        // The server's text for a flag is t or f, which strtoll would read as 0 either way.
        if (types_[i] == kBool)
            return *PQgetvalue(res_, row_, i) == 't' ? 1 : 0;
        // Goes through a double and is cut toward zero: 12.9 gives 12. strtoll would stop at the
        // exponent of a floating value written as 1e+15 and read 1.
        if (kinds_[i] == RawKind::Real)
            return static_cast<qint64>(number(i));
        return std::strtoll(PQgetvalue(res_, row_, i), nullptr, 10);
    }
    double number(int i) const override {
        if (PQgetisnull(res_, row_, i))
            return 0.0;
        // The server writes the number with a point, whatever the workstation's locale.
        return numberFromText(std::string_view(
            PQgetvalue(res_, row_, i), static_cast<std::size_t>(PQgetlength(res_, row_, i))));
    }
    QByteArrayView utf8(int i) const override {
        if (PQgetisnull(res_, row_, i))
            return {};
        // Points into the result's memory, so the view lasts only as long as that result.
        return QByteArrayView(PQgetvalue(res_, row_, i), PQgetlength(res_, row_, i));
    }
    QString displayText(int i) const override {
        if (PQgetisnull(res_, row_, i))
            return {};
        switch (types_[i]) {
        case kBool:
            return integer(i) ? QStringLiteral("true") : QStringLiteral("false");
        case kFloat4:
        case kFloat8:
        case kNumeric:
            return shortestNumber(number(i));
        case kTimestamp:
        case kTimestampTz: {
            const QString text = QString::fromUtf8(utf8(i).toByteArray())
                                     .replace(QLatin1Char(' '), QLatin1Char('T'));
            // Date, T, time and six decimals make 26 characters, the longest plain timestamp with
            // a four-digit year. 2024-05-06 07:08:09.5 comes out as 2024-05-06T07:08:09.500; what
            // Qt cannot parse, such as infinity, is given back as text.
            QDateTime dt = QDateTime::fromString(text.left(26), Qt::ISODateWithMs);
            return dt.isValid() ? dt.toString(Qt::ISODateWithMs) : text;
        }
        default: {
            const QByteArrayView t = utf8(i);
            return QString::fromUtf8(t.data(), t.size());
        }
        }
    }
    void appendDisplay(int i, QByteArray& out) const override {
        // NULL needs no test: displayText() is empty for it and PQgetvalue gives an empty string
        // of length 0, so nothing is appended. The types listed below are those whose shown form
        // can differ from the server's text.
        const Oid t = types_[i];
        if (t == kBool || t == kFloat4 || t == kFloat8 || t == kNumeric || t == kTimestamp ||
            t == kTimestampTz)
            out += displayText(i).toUtf8();
        else // whole numbers as their digits, texts and dates as they are
            out.append(PQgetvalue(res_, row_, i), PQgetlength(res_, row_, i));
    }

private:
    const PGresult* res_;
    int fields_;
    int row_ = 0;
    std::vector<Oid> types_;
    std::vector<RawKind> kinds_;
};

int readPostgres(Connection& c, const Statement& s,
                 const std::function<void(const RawRow&)>& each) {
    // `rows` owns the result and has to live until the loop ends, since `row` only borrows it.
    const std::unique_ptr<PgRows> rows = c.serverRows(s);
    PostgresRow row(rows->raw());
    const int n = rows->rowCount();
    for (int r = 0; r < n; ++r) {
        row.setRow(r);
        each(row);
    }
    return n;
}

// The statements sent at once, each a transaction of its own committed before the next one runs;
// the rows of each in turn.
void readPostgresInTurn(Connection& c, const QList<Statement>& statements,
                        const std::function<void(int, const RawRow&)>& each) {
    c.serverRowsEach(statements, [&](int i, const PgRows& rows) {
        // A new row object for each statement, because the column types it holds belong to that
        // statement's result.
        PostgresRow row(rows.raw());
        for (int r = 0; r < rows.rowCount(); ++r) {
            row.setRow(r);
            each(i, row);
        }
    });
}

} // namespace

// A text goes through displayText(), so a PostgreSQL timestamp comes back in its ISO form with a
// T. NULL gives an invalid QVariant, which carries no type.
QVariant RawRow::value(int i) const {
    switch (kind(i)) {
    case RawKind::Null:
        return {};
    case RawKind::Integer:
        return integer(i);
    case RawKind::Real:
        return number(i);
    case RawKind::Text:
        break;
    }
    return displayText(i);
}

int readRaw(Connection& connection, const Statement& statement,
            const std::function<void(const RawRow&)>& each) {
    // PostgreSQL: sent, and counted, as every statement of the connection is.
    if (connection.engine() == Engine::PostgreSQL)
        return readPostgres(connection, statement, each);
    const QVariantList values = boundValues(statement.params, statement.sql);
    connection.countRoundTrips();
    return readSqlite(connection, statement, values, each);
}

void readRawInTurn(Connection& connection, const QList<Statement>& statements,
                   const std::function<void(int, const RawRow&)>& each) {
    // Has to come before the transaction test, whose error quotes the first statement.
    if (statements.isEmpty())
        return;
    // Inside a transaction nothing commits before its end, so no statement could count on the one
    // before it being committed. The call is refused on both engines alike.
    if (connection.inTransaction())
        throw DbError(QStringLiteral("Statements that commit each on its own are run outside a "
                                     "transaction."),
                      statements.constFirst().sql);
    if (connection.engine() == Engine::SQLite) {
        // With no transaction open, SQLite commits each statement as it finishes, so a plain loop
        // keeps the order of the commits.
        for (int i = 0; i < statements.size(); ++i)
            readRaw(connection, statements.at(i), [&](const RawRow& row) { each(i, row); });
        return;
    }
    readPostgresInTurn(connection, statements, each);
}

namespace {

// PostgreSQL: the statement's rows summed per key on the server, the sums as whole numbers.
Statement groupedOnServer(const Statement& rows, int keys, int values) {
    // Wraps the statement as a derived table whose columns are renamed by position, so their own
    // names do not matter but their order does: keys first, then values. One key and two values
    // give SELECT k1, CAST(SUM(v1) AS BIGINT), CAST(SUM(v2) AS BIGINT) FROM (...) AS r(k1, v1, v2)
    // GROUP BY k1. Both counts must be at least 1. The wrapper adds no parameters, so the
    // statement's own pass on unchanged.
    QStringList keyNames;
    for (int k = 1; k <= keys; ++k)
        keyNames << QStringLiteral("k%1").arg(k);
    QStringList names = keyNames;
    QStringList totals;
    for (int v = 1; v <= values; ++v) {
        names << QStringLiteral("v%1").arg(v);
        // PostgreSQL sums BIGINT as NUMERIC, which PostgresRow reads through a double, losing
        // digits beyond 2^53. The cast keeps the total exact and makes the server fail on one
        // outside 64 bits.
        totals << QStringLiteral("CAST(SUM(v%1) AS BIGINT)").arg(v);
    }
    // All four texts go in with one arg() call, so a %1 inside the statement's own SQL is not
    // taken for a placeholder.
    return Statement(QStringLiteral("SELECT %1, %2 FROM (%3) AS r(%4) GROUP BY %1")
                         .arg(keyNames.join(QStringLiteral(", ")),
                              totals.join(QStringLiteral(", ")), rows.sql,
                              names.join(QStringLiteral(", "))),
                     rows.params);
}

// The sums of the statement's rows per key, the key of a row being `keyOf` of its first `keys`
// columns.
template <typename Key, typename KeyOf>
QHash<Key, QVector<qint64>> summed(Connection& connection, const Statement& rows, int keys,
                                   int values, const KeyOf& keyOf) {
    QHash<Key, QVector<qint64>> sums;
    if (connection.engine() == Engine::SQLite) {
        readRaw(connection, rows, [&](const RawRow& r) {
            QVector<qint64>& s = sums[keyOf(r)];
            // A key seen for the first time gets an empty vector from operator[]; resizing fills
            // it with zeros to add to.
            if (s.isEmpty())
                s.resize(values);
            for (int v = 0; v < values; ++v) {
                qint64 total = 0;
                // Tested before the sum is stored: 9223372036854775807 plus 1 throws instead of
                // wrapping round.
                if (__builtin_add_overflow(s[v], r.integer(keys + v), &total))
                    throw DbError(QStringLiteral("A sum is too large for a whole number."),
                                  rows.sql);
                s[v] = total;
            }
        });
        return sums;
    }
    readRaw(connection, groupedOnServer(rows, keys, values), [&](const RawRow& r) {
        QVector<qint64>& s = sums[keyOf(r)];
        s.resize(values);
        // The server has already added the rows up, so its totals are assigned, not added. A group
        // whose values are all NULL has a NULL sum, read as 0.
        for (int v = 0; v < values; ++v)
            s[v] = r.integer(keys + v);
    });
    return sums;
}

} // namespace

QHash<qint64, QVector<qint64>> sumByKey(Connection& connection, const Statement& rows, int values) {
    return summed<qint64>(connection, rows, 1, values,
                          [](const RawRow& r) { return r.integer(0); });
}

QList<QHash<qint64, QVector<qint64>>>
sumsByKeyWith(Connection& connection, const QList<Statement>& rows, int values,
              const Statement& alongside, const std::function<void(const RawRow&)>& each) {
    QList<QHash<qint64, QVector<qint64>>> sums(rows.size());
    // readRawInTurn refuses to run inside a transaction, so there, as on SQLite, the reads go one
    // by one, `alongside` last.
    if (connection.engine() != Engine::PostgreSQL || connection.inTransaction()) {
        for (qsizetype i = 0; i < rows.size(); ++i)
            sums[i] = sumByKey(connection, rows.at(i), values);
        readRaw(connection, alongside, each);
        return sums;
    }
    QList<Statement> together;
    for (const Statement& r : rows)
        together << groupedOnServer(r, 1, values);
    together << alongside;
    // The index of `alongside` in the list sent: with two statements in `rows`, 0 and 1 are their
    // sums and 2 is its rows.
    const auto count = static_cast<int>(rows.size());
    readRawInTurn(connection, together, [&](int i, const RawRow& r) {
        if (i == count) {
            each(r);
            return;
        }
        // `rows` and the list sent share their order, so `i` indexes `sums` directly. Column 0 is
        // the key, and the values start at column 1.
        QVector<qint64>& s = sums[i][r.integer(0)];
        s.resize(values);
        for (int v = 0; v < values; ++v)
            s[v] = r.integer(1 + v);
    });
    return sums;
}

QHash<SumKey, QVector<qint64>> sumByKeys(Connection& connection, const Statement& rows, int keys,
                                         int values) {
    // Capped at the array's size, so the loop below stays within it. Parts without a column stay
    // 0: with `keys` 2, a row starting 7, 3 gets the key {7, 3, 0, 0}, and its values are read
    // from column 2 on.
    const int parts = std::min(keys, static_cast<int>(SumKey().parts.size()));
    return summed<SumKey>(connection, rows, keys, values, [parts](const RawRow& r) {
        SumKey key;
        for (int k = 0; k < parts; ++k)
            key.parts[k] = r.integer(k);
        return key;
    });
}

} // namespace db
