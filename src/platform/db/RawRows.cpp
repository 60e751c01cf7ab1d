#include "platform/db/RawRows.h"

#include "platform/db/Connection.h"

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

QString shortestNumber(double d) {
    return QString::number(d, 'g', QLocale::FloatingPointShortest);
}

// --- SQLite ------------------------------------------------------------------------------------

class SqliteRow final : public RawRow {
public:
    explicit SqliteRow(sqlite3_stmt* statement)
        : st_(statement), fields_(sqlite3_column_count(statement)) {}
    int fieldCount() const override { return fields_; }
    QString fieldName(int i) const override {
        return QString::fromUtf8(sqlite3_column_name(st_, i));
    }
    RawKind kind(int i) const override {
        switch (sqlite3_column_type(st_, i)) {
        case SQLITE_INTEGER:
            return RawKind::Integer;
        case SQLITE_FLOAT:
            return RawKind::Real;
        case SQLITE_NULL:
            return RawKind::Null;
        default:
            return RawKind::Text;
        }
    }
    qint64 integer(int i) const override { return sqlite3_column_int64(st_, i); }
    double number(int i) const override { return sqlite3_column_double(st_, i); }
    QByteArrayView utf8(int i) const override {
        const auto* text = reinterpret_cast<const char*>(sqlite3_column_text(st_, i));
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
    const std::unique_ptr<sqlite3_stmt, int (*)(sqlite3_stmt*)> statement(raw, sqlite3_finalize);
    for (int i = 0; i < values.size(); ++i) {
        const QVariant& v = values.at(i);
        int rc;
        if (v.isNull()) {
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
        if (rc != SQLITE_OK)
            throw DbError(QString::fromUtf8(sqlite3_errmsg(handle)), s.sql, QString::number(rc));
    }
    const SqliteRow row(raw);
    int n = 0;
    for (;;) {
        const int rc = sqlite3_step(raw);
        if (rc == SQLITE_DONE)
            return n;
        if (rc != SQLITE_ROW)
            throw DbError(QString::fromUtf8(sqlite3_errmsg(handle)), s.sql, QString::number(rc));
        each(row);
        ++n;
    }
}

// --- PostgreSQL --------------------------------------------------------------------------------

// The type numbers of the built-in types whose cells read as numbers, flags or date-times.
enum PgType : Oid {
    kBool = 16,
    kInt8 = 20,
    kInt2 = 21,
    kInt4 = 23,
    kOid = 26,
    kFloat4 = 700,
    kFloat8 = 701,
    kTimestamp = 1114,
    kTimestampTz = 1184,
    kNumeric = 1700,
};

class PostgresRow final : public RawRow {
public:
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
    void setRow(int row) { row_ = row; }
    int fieldCount() const override { return fields_; }
    QString fieldName(int i) const override { return QString::fromUtf8(PQfname(res_, i)); }
    RawKind kind(int i) const override {
        return PQgetisnull(res_, row_, i) ? RawKind::Null : kinds_[i];
    }
    qint64 integer(int i) const override {
        if (PQgetisnull(res_, row_, i))
            return 0;
        if (types_[i] == kBool)
            return *PQgetvalue(res_, row_, i) == 't' ? 1 : 0;
        if (kinds_[i] == RawKind::Real)
            return static_cast<qint64>(number(i));
        return std::strtoll(PQgetvalue(res_, row_, i), nullptr, 10);
    }
    double number(int i) const override {
        return PQgetisnull(res_, row_, i) ? 0.0 : std::strtod(PQgetvalue(res_, row_, i), nullptr);
    }
    QByteArrayView utf8(int i) const override {
        if (PQgetisnull(res_, row_, i))
            return {};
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

// "?" placeholders as PostgreSQL's numbered ones, outside quoted text.
QByteArray numberedPlaceholders(const QString& sql) {
    QString out;
    out.reserve(sql.size() + 16);
    int n = 0;
    QChar quote;
    for (const QChar ch : sql) {
        if (!quote.isNull()) {
            if (ch == quote)
                quote = QChar();
        } else if (ch == QLatin1Char('\'') || ch == QLatin1Char('"')) {
            quote = ch;
        } else if (ch == QLatin1Char('?')) {
            out += QLatin1Char('$') + QString::number(++n);
            continue;
        }
        out += ch;
    }
    return out.toUtf8();
}

// The values of a statement as libpq's text parameters (NULL for a null value).
class PostgresParams {
public:
    explicit PostgresParams(const QVariantList& values) {
        texts_.reserve(static_cast<size_t>(values.size()));
        for (const QVariant& v : values) {
            if (v.isNull()) {
                texts_.emplace_back();
                continue;
            }
            QString t;
            switch (v.metaType().id()) {
            case QMetaType::Double:
            case QMetaType::Float:
                t = QString::number(v.toDouble(), 'g', 17);
                break;
            case QMetaType::QDate:
                t = v.toDate().toString(Qt::ISODate);
                break;
            default:
                t = v.toString();
            }
            texts_.push_back(t.toUtf8());
        }
        for (size_t i = 0; i < texts_.size(); ++i)
            pointers_.push_back(
                values.at(static_cast<qsizetype>(i)).isNull() ? nullptr : texts_[i].constData());
    }
    int count() const { return static_cast<int>(pointers_.size()); }
    const char* const* values() const { return pointers_.data(); }

private:
    std::vector<QByteArray> texts_;
    std::vector<const char*> pointers_;
};

using PostgresResult = std::unique_ptr<PGresult, void (*)(PGresult*)>;

// The statement's rows handed to `each`, or its failure thrown as DbError.
int postgresRows(PGconn* handle, const PGresult* result, const QString& sql,
                 const std::function<void(const RawRow&)>& each) {
    const ExecStatusType status = result ? PQresultStatus(result) : PGRES_FATAL_ERROR;
    if (status != PGRES_TUPLES_OK && status != PGRES_COMMAND_OK) {
        const char* state = result ? PQresultErrorField(result, PG_DIAG_SQLSTATE) : nullptr;
        throw DbError(
            QString::fromUtf8(result ? PQresultErrorMessage(result) : PQerrorMessage(handle))
                .trimmed(),
            sql, state ? QString::fromLatin1(state) : QString());
    }
    PostgresRow row(result);
    const int rows = PQntuples(result);
    for (int r = 0; r < rows; ++r) {
        row.setRow(r);
        each(row);
    }
    return rows;
}

PGconn* postgresHandle(Connection& c, const QString& sql) {
    auto* handle = static_cast<PGconn*>(c.nativeHandle());
    if (!handle)
        throw DbError(QStringLiteral("The database connection is not open."), sql);
    return handle;
}

int readPostgres(Connection& c, const Statement& s, const QVariantList& values,
                 const std::function<void(const RawRow&)>& each) {
    PGconn* handle = postgresHandle(c, s.sql);
    const PostgresParams params(values);
    const QByteArray sql = numberedPlaceholders(s.sql);
    const PostgresResult result(PQexecParams(handle, sql.constData(), params.count(), nullptr,
                                             params.values(), nullptr, nullptr, 0),
                                PQclear);
    return postgresRows(handle, result.get(), s.sql, each);
}

// The statements sent at once in libpq's pipeline, a sync after each, so that each is a
// transaction of its own, committed before the next one runs; then their results read in turn.
void readPostgresInTurn(Connection& c, const QList<Statement>& statements,
                        const std::function<void(int, const RawRow&)>& each) {
    PGconn* handle = postgresHandle(c, statements.constFirst().sql);
    const auto broken = [&](const QString& sql) {
        return DbError(QString::fromUtf8(PQerrorMessage(handle)).trimmed(), sql);
    };
    if (PQtransactionStatus(handle) != PQTRANS_IDLE || !PQenterPipelineMode(handle))
        throw broken(statements.constFirst().sql);
    std::optional<DbError> failed;
    int sent = 0;
    for (const Statement& s : statements) {
        const PostgresParams params(boundValues(s.params, s.sql));
        const QByteArray sql = numberedPlaceholders(s.sql);
        if (!PQsendQueryParams(handle, sql.constData(), params.count(), nullptr, params.values(),
                               nullptr, nullptr, 0) ||
            !PQpipelineSync(handle)) {
            failed = broken(s.sql);
            break;
        }
        ++sent;
    }
    // Every result of what was sent is read, also after a failure, so that the connection leaves
    // the pipeline as it entered it.
    bool lost = false;
    for (int i = 0; i < sent && !lost; ++i) {
        const QString& sql = statements.at(i).sql;
        for (;;) {
            const PostgresResult result(PQgetResult(handle), PQclear);
            if (!result) {
                // Between a statement's results and its sync; none at all from a lost server.
                lost = PQstatus(handle) == CONNECTION_BAD;
                if (lost) {
                    if (!failed)
                        failed = broken(sql);
                    break;
                }
                continue;
            }
            if (PQresultStatus(result.get()) == PGRES_PIPELINE_SYNC)
                break;
            try {
                postgresRows(handle, result.get(), sql, [&](const RawRow& row) { each(i, row); });
            } catch (const DbError& e) {
                if (!failed)
                    failed = e;
            }
        }
    }
    PQexitPipelineMode(handle);
    if (failed)
        throw *failed;
}

} // namespace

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
    const QVariantList values = boundValues(statement.params, statement.sql);
    // One statement sent with its values (PostgreSQL: parsed, bound and run in one message).
    connection.countRoundTrips();
    return connection.engine() == Engine::SQLite
               ? readSqlite(connection, statement, values, each)
               : readPostgres(connection, statement, values, each);
}

void readRawInTurn(Connection& connection, const QList<Statement>& statements,
                   const std::function<void(int, const RawRow&)>& each) {
    if (statements.isEmpty())
        return;
    if (connection.inTransaction())
        throw DbError(QStringLiteral("Statements that commit each on its own are run outside a "
                                     "transaction."),
                      statements.constFirst().sql);
    if (connection.engine() == Engine::SQLite) {
        for (int i = 0; i < statements.size(); ++i)
            readRaw(connection, statements.at(i), [&](const RawRow& row) { each(i, row); });
        return;
    }
    connection.countRoundTrips();
    readPostgresInTurn(connection, statements, each);
}

namespace {

// The sums of the statement's rows per key, the key of a row being `keyOf` of its first `keys`
// columns.
template <typename Key, typename KeyOf>
QHash<Key, QVector<qint64>> summed(Connection& connection, const Statement& rows, int keys,
                                   int values, const KeyOf& keyOf) {
    QHash<Key, QVector<qint64>> sums;
    if (connection.engine() == Engine::SQLite) {
        readRaw(connection, rows, [&](const RawRow& r) {
            QVector<qint64>& s = sums[keyOf(r)];
            if (s.isEmpty())
                s.resize(values);
            for (int v = 0; v < values; ++v) {
                qint64 total = 0;
                if (__builtin_add_overflow(s[v], r.integer(keys + v), &total))
                    throw DbError(QStringLiteral("A sum is too large for a whole number."),
                                  rows.sql);
                s[v] = total;
            }
        });
        return sums;
    }
    QStringList keyNames;
    for (int k = 1; k <= keys; ++k)
        keyNames << QStringLiteral("k%1").arg(k);
    QStringList names = keyNames;
    QStringList totals;
    for (int v = 1; v <= values; ++v) {
        names << QStringLiteral("v%1").arg(v);
        totals << QStringLiteral("CAST(SUM(v%1) AS BIGINT)").arg(v);
    }
    const Statement grouped(QStringLiteral("SELECT %1, %2 FROM (%3) AS r(%4) GROUP BY %1")
                                .arg(keyNames.join(QStringLiteral(", ")),
                                     totals.join(QStringLiteral(", ")), rows.sql,
                                     names.join(QStringLiteral(", "))),
                            rows.params);
    readRaw(connection, grouped, [&](const RawRow& r) {
        QVector<qint64>& s = sums[keyOf(r)];
        s.resize(values);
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

QHash<SumKey, QVector<qint64>> sumByKeys(Connection& connection, const Statement& rows, int keys,
                                         int values) {
    const int parts = std::min(keys, static_cast<int>(SumKey().parts.size()));
    return summed<SumKey>(connection, rows, keys, values, [parts](const RawRow& r) {
        SumKey key;
        for (int k = 0; k < parts; ++k)
            key.parts[k] = r.integer(k);
        return key;
    });
}

} // namespace db
