#pragma once

#include <QByteArray>
#include <QList>
#include <QString>
#include <QVariant>
#include <QVariantList>

#include <memory>
#include <utility>
#include <vector>

struct pg_conn;
struct pg_result;

namespace db {

// The program's own link to a PostgreSQL server, over libpq: what Connection sends there. Every
// statement goes with its values bound (the extended protocol), never written into its text, so
// no other session of the server sees them; a statement kept by name is parsed with its first run
// (parse, bind and run sent at once); statements that do not wait for each other go in one
// exchange (libpq's pipeline), so a transaction's BEGIN, its statements and its COMMIT cost no
// round trip of their own.

// The type numbers of PostgreSQL's built-in types whose values are read otherwise than as text.
namespace pgtype {
enum : unsigned int {
    kBool = 16,
    kBytea = 17,
    kInt8 = 20,
    kInt2 = 21,
    kInt4 = 23,
    kOid = 26,
    kFloat4 = 700,
    kFloat8 = 701,
    kDate = 1082,
    kTime = 1083,
    kTimestamp = 1114,
    kTimestampTz = 1184,
    kTimeTz = 1266,
    kNumeric = 1700,
};
} // namespace pgtype

// The rows of one result of the server, each value as Qt's SQL layer gives it (a whole number of
// 8 bytes as qulonglong when not negative, NUMERIC and floating numbers as double, dates and times
// as QDate, QTime and QDateTime in local time, BYTEA as QByteArray, every other type as text; a
// NULL as a null value of its column's type).
class PgRows {
public:
    explicit PgRows(pg_result* result);
    ~PgRows();
    // Holds `result` in place of its own, a result of the same statement (the next row of a
    // streamed read): the columns' types are kept, not looked up again.
    void replace(pg_result* result);
    PgRows(const PgRows&) = delete;
    PgRows& operator=(const PgRows&) = delete;

    int fieldCount() const { return fields_; }
    QString fieldName(int column) const;
    int rowCount() const;
    QVariant value(int row, int column) const;
    // The rows the statement changed (or read), as the server counts them.
    int rowsAffected() const;
    const pg_result* raw() const { return result_; }

private:
    pg_result* result_;
    int fields_ = 0;
    std::vector<int> types_; // QMetaType ids, by column
};

class PgLink {
public:
    PgLink() = default;
    ~PgLink();
    PgLink(const PgLink&) = delete;
    PgLink& operator=(const PgLink&) = delete;

    // Opens the link with libpq's connection keywords and their values; false with `error`. The
    // exchanges the start-up took (its packet, a password's challenge and answer, an encryption's
    // request), each a wait for the server, go to `exchanges`. `passwordMissing`, when given, is
    // set on a failure where the server asked for a password and none was there to give (the
    // password file holds no line for the server and role), `passwordRefused` where the one given
    // was not accepted.
    bool open(const QList<std::pair<QByteArray, QByteArray>>& keywords, QString* error,
              int* exchanges, bool* passwordMissing = nullptr, bool* passwordRefused = nullptr);
    void close();
    bool isOpen() const { return conn_ != nullptr; }
    pg_conn* handle() const { return conn_; }
    // The server is gone from under the link.
    bool lost() const;

    // A statement to send: its text with numbered placeholders ($1 ...), its values as text (a
    // null QByteArray for NULL; `binary` values as bytes), and how it runs.
    struct Command {
        QByteArray sql;
        std::vector<QByteArray> values;
        std::vector<char> binary;
        // A kept statement's name; empty: sent unnamed, parsed each time.
        QByteArray name;
        // The kept statement is parsed in this exchange, with its first run.
        bool parse = false;
        // The commands up to this one end their part of the exchange: a failure among them does
        // not stop those after it.
        bool ends = false;
    };
    // What became of one command.
    struct Outcome {
        // A kept statement parsed in this exchange now exists on the server.
        bool parsed = false;
        // Skipped: an earlier command of its part failed.
        bool skipped = false;
        std::unique_ptr<PgRows> rows;
        QString error;
        QString state; // SQLSTATE
        bool failed() const { return skipped || !error.isEmpty(); }
    };
    // Sends the commands at once and reads every answer: one round trip. False when the link
    // broke before every answer came (`outcomes` holds those that did; `error` why).
    bool exchange(const std::vector<Command>& commands, std::vector<Outcome>* outcomes,
                  QString* error);
    // Runs a text of one or more statements without values as it is (the simple protocol): the
    // last result, or the first failure.
    Outcome runText(const QByteArray& sql);

    // A read whose rows come one at a time, for results too large to hold: started (false with
    // `error`), then each row in a result of its own, the last result holding no row (it still
    // names the columns), then a null pointer (`error` set when the read failed). Nothing else
    // runs on the link meanwhile; finishStream() drops what is left. The next result goes to
    // `rows`, in place of the one there (a read of many rows allocates nothing of its own for
    // each); at the end false, and `rows` is left as it was.
    bool startStream(const Command& command, QString* error);
    bool nextStreamed(std::unique_ptr<PgRows>& rows, QString* error, QString* state);
    void finishStream();
    bool streaming() const { return streaming_; }

private:
    pg_conn* conn_ = nullptr;
    bool streaming_ = false;
};

// "?" placeholders as PostgreSQL's numbered ones, outside quoted text.
QByteArray numberedPlaceholders(const QString& sql);
// A statement's bound values as the link sends them.
void pgValues(const QVariantList& values, PgLink::Command& command);

} // namespace db
