/*
 * Runs statements on a PostgreSQL server through libpq and turns the text the server answers with
 * into Qt values. SQL with question marks and a list of variants first become a command with
 * numbered placeholders and wire values; the command then goes out in a pipelined batch or as a
 * stream read row by row, while plain SQL text has a path of its own. Results come back wrapped in
 * an object that owns the libpq result and converts a field when it is asked for. The paths share
 * one connection, so a stream has to be read to its end or finished before anything else is sent.
 * A null connection pointer means the link is closed.
 */
#include "platform/db/PgLink.h"

#include "platform/db/NumberText.h"

#include <QDate>
#include <QDateTime>
#include <QLocale>
#include <QTime>

#include <libpq-fe.h>

#include <netinet/in.h>
#include <netinet/tcp.h>
#include <poll.h>
#include <sys/socket.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <optional>

namespace db {

namespace {

using namespace pgtype;

// Holds a TCP connection's writes while it lives, so that the parts of one exchange leave in one
// send, as the server sees them: libpq pushes its buffer out at every sync, and a part answered
// before the next one left would look like a round trip of its own. A socket of another kind
// (a local one) is left as it is.
class HeldWrites {
public:
    explicit HeldWrites(int socket) : socket_(socket) {
#ifdef TCP_CORK
        const int on = 1;
        // Remembered only when the option was really set: on a local socket the call fails, and
        // the destructor then has nothing to undo.
        held_ = socket_ >= 0 && ::setsockopt(socket_, IPPROTO_TCP, TCP_CORK, &on, sizeof on) == 0;
#endif
    }
    ~HeldWrites() {
#ifdef TCP_CORK
        const int off = 0;
        if (held_)
            ::setsockopt(socket_, IPPROTO_TCP, TCP_CORK, &off, sizeof off);
#endif
    }
    // A copy would release the held writes when it died, while the first object still counts on
    // them.
    HeldWrites(const HeldWrites&) = delete;
    HeldWrites& operator=(const HeldWrites&) = delete;

private:
    int socket_;
    bool held_ = false;
};

// Chooses the Qt type a column's values are given in, and the type its NULLs carry. A numeric
// becomes a double, so it is only as near as a double carries it; a type not listed comes through
// as the server's own text.
int metaTypeOf(Oid type) {
    switch (type) {
    case kBool:
        return QMetaType::Bool;
    case kBytea:
        return QMetaType::QByteArray;
    case kInt8:
        return QMetaType::LongLong;
    case kInt2:
    case kInt4:
        return QMetaType::Int;
    case kFloat4:
    case kFloat8:
    case kNumeric:
        return QMetaType::Double;
    case kDate:
        return QMetaType::QDate;
    case kTime:
    case kTimeTz:
        return QMetaType::QTime;
    case kTimestamp:
    case kTimestampTz:
        return QMetaType::QDateTime;
    default:
        return QMetaType::QString;
    }
}

// The length is passed on because numberFromText takes a view; it reads a point as the decimal
// sign whatever the locale, and knows NaN and Infinity, which a numeric or float column may hold.
double numberOf(const char* text, int length) {
    return numberFromText(std::string_view(text, static_cast<std::size_t>(length)));
}

// A date as the server writes it (ISO, the program's DateStyle): yyyy-mm-dd read digit by digit,
// any other form (a year past 9999, BC) as Qt reads it.
QDate dateOf(const char* text, int length) {
    // Reads `count` digits from `from`, or gives -1 at the first character that is no digit, which
    // sends the whole text to Qt's parser below.
    const auto digits = [text](int from, int count) {
        int n = 0;
        for (int i = from; i < from + count; ++i) {
            if (text[i] < '0' || text[i] > '9')
                return -1;
            n = n * 10 + (text[i] - '0');
        }
        return n;
    };
    // The length is tested first, so the fixed positions lie inside the text. "2026-09-15" gives
    // 2026 from position 0, 9 from position 5 and 15 from position 8.
    if (length == 10 && text[4] == '-' && text[7] == '-') {
        const int year = digits(0, 4);
        const int month = digits(5, 2);
        const int day = digits(8, 2);
        if (year >= 0 && month >= 0 && day >= 0)
            return QDate(year, month, day);
    }
    return QDate::fromString(QString::fromLatin1(text, length), Qt::ISODate);
}

// Prefers the message of the result, which belongs to one statement, and falls back on the
// connection's when there is no result or it says nothing, as when the link itself failed.
QString errorOf(const PGresult* result, PGconn* conn) {
    const char* text = result ? PQresultErrorMessage(result) : nullptr;
    if (!text || !*text)
        text = PQerrorMessage(conn);
    return QString::fromUtf8(text).trimmed();
}

// The five-character SQLSTATE, such as 23505 for a duplicate key. Empty for a failure libpq
// reports itself, which carries no such field.
QString stateOf(const PGresult* result) {
    const char* state = result ? PQresultErrorField(result, PG_DIAG_SQLSTATE) : nullptr;
    return state ? QString::fromLatin1(state) : QString();
}

using Result = std::unique_ptr<PGresult, void (*)(PGresult*)>;

// Owns what PQgetResult hands out, so that each result is cleared on every way out of a loop. A
// null one marks the end of a query's results and needs no clearing.
Result take(PGconn* conn) {
    return Result(PQgetResult(conn), PQclear);
}

// Queues one command without waiting for its answer. A nameless one is parsed and run as a single
// query; a named one with `parse` set queues two, the preparation and the run, and exchange()
// reads two answers for it in that order. The server infers the parameter types, as none are
// given.
bool sendCommand(PGconn* conn, const PgLink::Command& c) {
    const int n = static_cast<int>(c.values.size());
    std::vector<const char*> values(c.values.size());
    std::vector<int> lengths(c.values.size());
    std::vector<int> formats(c.values.size());
    for (size_t i = 0; i < c.values.size(); ++i) {
        // A null byte array goes out as SQL NULL, an empty one as an empty value; pgValues() keeps
        // the two apart.
        values[i] = c.values[i].isNull() ? nullptr : c.values[i].constData();
        // Libpq reads a length only for a binary parameter, where zero bytes may stand inside the
        // value; a text one ends at its terminating zero.
        lengths[i] = static_cast<int>(c.values[i].size());
        formats[i] = i < c.binary.size() && c.binary[i] ? 1 : 0;
    }
    if (c.name.isEmpty())
        return PQsendQueryParams(conn, c.sql.constData(), n, nullptr, values.data(), lengths.data(),
                                 formats.data(), 0) == 1;
    if (c.parse && PQsendPrepare(conn, c.name.constData(), c.sql.constData(), n, nullptr) != 1)
        return false;
    return PQsendQueryPrepared(conn, c.name.constData(), n, values.data(), lengths.data(),
                               formats.data(), 0) == 1;
}

// Reads the results of one query of a pipeline until its end; its last result, or the first
// failure, goes to `outcome`. False when the link broke.
bool readQuery(PGconn* conn, PgLink::Outcome& outcome) {
    // Tells two null results apart: one that follows a result is the normal end of the query,
    // while one that comes first on a bad connection means no answer will arrive.
    bool any = false;
    for (;;) {
        Result r = take(conn);
        if (!r)
            return any || PQstatus(conn) != CONNECTION_BAD;
        any = true;
        switch (PQresultStatus(r.get())) {
        case PGRES_PIPELINE_ABORTED:
            // The server passes over a pipeline's queries after a failure until the next sync.
            // Such a query has no error of its own, so it is marked as skipped instead.
            outcome.skipped = true;
            break;
        case PGRES_TUPLES_OK:
        case PGRES_COMMAND_OK:
        case PGRES_EMPTY_QUERY:
            outcome.rows = std::make_unique<PgRows>(r.release());
            break;
        default:
            // Only the first failure is kept, and reading goes on to the null result, so that the
            // next call starts at the next query's answer.
            if (outcome.error.isEmpty()) {
                outcome.error = errorOf(r.get(), conn);
                outcome.state = stateOf(r.get());
            }
        }
    }
}

} // namespace

// ---- rows ------------------------------------------------------------------------------------

PgRows::PgRows(PGresult* result) : result_(result), fields_(result ? PQnfields(result) : 0) {
    // Column types are looked up once here, so value() needs no lookup by type number for every
    // field.
    types_.reserve(static_cast<size_t>(fields_));
    for (int i = 0; i < fields_; ++i)
        types_.push_back(metaTypeOf(PQftype(result, i)));
}

PgRows::~PgRows() {
    PQclear(result_);
}

void PgRows::replace(PGresult* result) {
    PQclear(result_);
    result_ = result;
    // With the same number of columns the types are kept as they are, which spares the work for
    // each streamed row. The new result must therefore come from the same statement as the old
    // one.
    if ((result ? PQnfields(result) : 0) == fields_)
        return;
    fields_ = result ? PQnfields(result) : 0;
    types_.clear();
    for (int i = 0; i < fields_; ++i)
        types_.push_back(metaTypeOf(PQftype(result, i)));
}

QString PgRows::fieldName(int column) const {
    return QString::fromUtf8(PQfname(result_, column));
}

int PgRows::rowCount() const {
    return result_ ? PQntuples(result_) : 0;
}

int PgRows::rowsAffected() const {
    // PQcmdTuples gives the count as text, "3" after an UPDATE of three rows, and an empty text
    // for a command that counts none, which becomes 0.
    const char* n = result_ ? PQcmdTuples(result_) : nullptr;
    return n && *n ? std::atoi(n) : 0;
}

QVariant PgRows::value(int row, int column) const {
    const int type = types_[static_cast<size_t>(column)];
    // A NULL keeps its column's type, so a caller can still tell a missing date from a missing
    // number. It has to be tested first, since PQgetvalue gives an empty text for a NULL too.
    if (PQgetisnull(result_, row, column))
        return QVariant(QMetaType(type));
    const char* text = PQgetvalue(result_, row, column);
    const int length = PQgetlength(result_, row, column);
    switch (type) {
    case QMetaType::Bool:
        return QVariant(text[0] == 't');
    case QMetaType::Int:
        return QVariant(std::atoi(text));
    case QMetaType::LongLong:
        // As Qt's driver gives them: a whole number not below 0 as an unsigned one.
        if (text[0] == '-')
            return QVariant(qlonglong(std::strtoll(text, nullptr, 10)));
        return QVariant(qulonglong(std::strtoull(text, nullptr, 10)));
    case QMetaType::Double:
        return QVariant(numberOf(text, length));
    case QMetaType::QDate:
        return QVariant(dateOf(text, length));
    case QMetaType::QTime:
        return QVariant(QTime::fromString(QString::fromLatin1(text, length), Qt::ISODate));
    case QMetaType::QDateTime: {
        // The server puts a blank between date and time; "2026-09-15 10:20:30+02" becomes
        // "2026-09-15T10:20:30+02" before parsing. A time with an offset is then moved to local
        // time, and one without is taken as local already.
        QString iso = QString::fromLatin1(text, length);
        if (iso.size() > 10 && iso.at(10) == QLatin1Char(' '))
            iso[10] = QLatin1Char('T');
        return QVariant(QDateTime::fromString(iso, Qt::ISODate).toLocalTime());
    }
    case QMetaType::QByteArray: {
        size_t size = 0;
        // Libpq allocates the decoded bytes; they are copied into the byte array before being
        // released with PQfreemem, libpq's own release function.
        unsigned char* bytes = PQunescapeBytea(reinterpret_cast<const unsigned char*>(text), &size);
        QByteArray out(reinterpret_cast<const char*>(bytes), static_cast<qsizetype>(size));
        PQfreemem(bytes);
        return QVariant(out);
    }
    default:
        return QVariant(QString::fromUtf8(text, length));
    }
}

// ---- the link ----------------------------------------------------------------------------------

PgLink::~PgLink() {
    close();
}

bool PgLink::open(const QList<std::pair<QByteArray, QByteArray>>& keywords, QString* error,
                  int* exchanges, bool* passwordMissing, bool* passwordRefused) {
    // A link opened again drops its former connection first, and the flags are cleared so that a
    // success leaves them false.
    close();
    if (passwordMissing)
        *passwordMissing = false;
    if (passwordRefused)
        *passwordRefused = false;
    std::vector<const char*> keys;
    std::vector<const char*> values;
    for (const auto& [key, value] : keywords) {
        keys.push_back(key.constData());
        values.push_back(value.constData());
    }
    // Libpq finds the end of both arrays by a null pointer. The texts still belong to `keywords`,
    // which outlives the call.
    keys.push_back(nullptr);
    values.push_back(nullptr);
    PGconn* c = PQconnectStartParams(keys.data(), values.data(), 0);
    int waits = 0;
    // Libpq asks that the first wait be for writing, as if PQconnectPoll had just asked for it.
    PostgresPollingStatusType status = PGRES_POLLING_WRITING;
    while (c && PQstatus(c) != CONNECTION_BAD && status != PGRES_POLLING_OK &&
           status != PGRES_POLLING_FAILED) {
        // The socket is asked for anew at each turn, because libpq may open another one while
        // connecting, for instance when it tries the host's next address.
        pollfd p{PQsocket(c),
                 static_cast<short>(status == PGRES_POLLING_READING ? POLLIN : POLLOUT), 0};
        // A wait for the server's answer to what the start-up has just sent is an exchange: its
        // packet, each step of a password's exchange, an encryption's request. The rest of the
        // server's answer once the login is accepted (its settings, then ready) is not.
        const ConnStatusType at = PQstatus(c);
        if (status == PGRES_POLLING_READING &&
            (at == CONNECTION_AWAITING_RESPONSE || at == CONNECTION_SSL_STARTUP ||
             at == CONNECTION_GSS_STARTUP))
            ++waits;
        // A signal may break off the wait; it is then simply begun again.
        while (::poll(&p, 1, -1) < 0 && errno == EINTR) {
        }
        status = PQconnectPoll(c);
    }
    if (exchanges)
        *exchanges = waits;
    // The message and both password answers are read from the failed connection, so PQfinish comes
    // after them.
    if (!c || PQstatus(c) != CONNECTION_OK) {
        if (error)
            *error = c ? QString::fromUtf8(PQerrorMessage(c)).trimmed()
                       : QStringLiteral("The server could not be reached: out of memory.");
        if (c && passwordMissing)
            *passwordMissing = PQconnectionNeedsPassword(c) != 0;
        // Says that the failed attempt used a password, not why it failed; the reason is in
        // `error`.
        if (c && passwordRefused)
            *passwordRefused = PQconnectionUsedPassword(c) != 0;
        if (c)
            PQfinish(c);
        return false;
    }
    conn_ = c;
    return true;
}

void PgLink::close() {
    streaming_ = false;
    if (conn_)
        PQfinish(conn_);
    conn_ = nullptr;
}

bool PgLink::lost() const {
    // Reports what libpq has noticed so far: a server that went away shows here only after a read
    // or write has failed.
    return !conn_ || PQstatus(conn_) == CONNECTION_BAD;
}

bool PgLink::exchange(const std::vector<Command>& commands, std::vector<Outcome>* outcomes,
                      QString* error) {
    // One outcome stands for each command, in the same order, even when the exchange breaks off;
    // those not reached keep their defaults. A statement's own failure is found there, while the
    // return value tells whether the exchange itself went through. Suppose A ends a part and B and
    // C follow: A, sync, B, C, sync are sent, and a failure of B skips C but leaves A as it was.
    outcomes->clear();
    outcomes->resize(commands.size());
    if (!conn_ || lost()) {
        *error = QStringLiteral("The database connection is not open.");
        return false;
    }
    // Entering the mode is refused while a query's results are still pending, so an unfinished
    // stream ends the call here.
    if (PQpipelineStatus(conn_) == PQ_PIPELINE_OFF && PQenterPipelineMode(conn_) != 1) {
        *error = QString::fromUtf8(PQerrorMessage(conn_)).trimmed();
        return false;
    }
    // Every command, a sync after each part: sent at once.
    bool sent = true;
    // The last command is left out, since the closing sync is sent for it anyway. Without an
    // earlier sync there is one part alone and nothing to hold together.
    const bool parts = !commands.empty() && std::any_of(commands.cbegin(), commands.cend() - 1,
                                                        [](const Command& c) { return c.ends; });
    std::optional<HeldWrites> held;
    if (parts)
        held.emplace(PQsocket(conn_));
    for (const Command& c : commands) {
        if (!sendCommand(conn_, c)) {
            sent = false;
            break;
        }
        // The last command's sync is sent after the loop. A second one here would add an answer
        // that the reading below does not expect.
        if (c.ends && &c != &commands.back() && PQpipelineSync(conn_) != 1) {
            sent = false;
            break;
        }
    }
    if (sent && PQpipelineSync(conn_) != 1)
        sent = false;
    // The writes are released before any answer is awaited, since a held remainder would delay the
    // server, and before PQfinish closes the socket they were held on.
    held.reset();
    if (!sent) {
        *error = QString::fromUtf8(PQerrorMessage(conn_)).trimmed();
        // What is queued is of no use without its sync: the link starts over.
        PQfinish(conn_);
        conn_ = nullptr;
        return false;
    }
    // The answers, in order: a kept statement's parse, then its run; a sync after each part.
    for (size_t i = 0; i < commands.size(); ++i) {
        const Command& c = commands[i];
        Outcome& o = (*outcomes)[i];
        if (!c.name.isEmpty() && c.parse) {
            Outcome parse;
            if (!readQuery(conn_, parse))
                break;
            // Kept apart from the run's result: the server holds the prepared statement even if
            // running it then fails.
            o.parsed = !parse.failed();
            if (!parse.error.isEmpty()) {
                o.error = parse.error;
                o.state = parse.state;
            }
            o.skipped = parse.skipped;
        }
        Outcome run;
        if (!readQuery(conn_, run))
            break;
        // After a failed preparation the run comes back as skipped. The preparation's error stays
        // the command's error, and the command counts as failed rather than skipped.
        if (o.error.isEmpty()) {
            o.error = run.error;
            o.state = run.state;
        }
        o.skipped = o.skipped || (run.skipped && o.error.isEmpty());
        o.rows = std::move(run.rows);
        if (c.ends || i + 1 == commands.size()) {
            // A sync's result is taken once, as no null result follows it. Any other result here
            // means the answers no longer match what was sent.
            Result sync = take(conn_);
            if (!sync || PQresultStatus(sync.get()) != PGRES_PIPELINE_SYNC)
                break;
        }
        if (i + 1 == commands.size()) {
            // Possible only once every answer has been read; the link then goes back to ordinary
            // mode, which runText() needs, because PQsendQuery is refused in a pipeline.
            PQexitPipelineMode(conn_);
            return true;
        }
    }
    *error = conn_ ? QString::fromUtf8(PQerrorMessage(conn_)).trimmed() : QString();
    if (error->isEmpty())
        *error = QStringLiteral("The server's answer was cut off.");
    if (conn_ && !lost())
        PQexitPipelineMode(conn_);
    return false;
}

PgLink::Outcome PgLink::runText(const QByteArray& sql) {
    // Takes no parameters, so the text may hold several statements separated by semicolons. The
    // outcome keeps the rows of the last one, or the first error and no rows.
    Outcome o;
    if (!conn_ || PQsendQuery(conn_, sql.constData()) != 1) {
        o.error = conn_ ? QString::fromUtf8(PQerrorMessage(conn_)).trimmed()
                        : QStringLiteral("The database connection is not open.");
        return o;
    }
    // Read to the null result even after an error, as libpq refuses the next query while results
    // are pending.
    for (Result r = take(conn_); r; r = take(conn_)) {
        const ExecStatusType status = PQresultStatus(r.get());
        if (status == PGRES_TUPLES_OK || status == PGRES_COMMAND_OK ||
            status == PGRES_EMPTY_QUERY) {
            if (o.error.isEmpty())
                o.rows = std::make_unique<PgRows>(r.release());
        } else if (o.error.isEmpty()) {
            o.error = errorOf(r.get(), conn_);
            o.state = stateOf(r.get());
            o.rows.reset();
        }
    }
    if (o.error.isEmpty() && !o.rows && lost())
        o.error = QString::fromUtf8(PQerrorMessage(conn_)).trimmed();
    return o;
}

bool PgLink::startStream(const Command& command, QString* error) {
    if (!conn_ || !sendCommand(conn_, command)) {
        *error = conn_ ? QString::fromUtf8(PQerrorMessage(conn_)).trimmed()
                       : QStringLiteral("The database connection is not open.");
        return false;
    }
    // Has to come right after the query is sent and before its first result is taken; otherwise
    // libpq would gather all the rows in memory.
    PQsetSingleRowMode(conn_);
    streaming_ = true;
    return true;
}

bool PgLink::nextStreamed(std::unique_ptr<PgRows>& rows, QString* error, QString* state) {
    if (!streaming_)
        return false;
    // Gives true for each row and once more for the closing result without rows, then false.
    // `rows` is refilled in place, so a row's values must be taken before the next call. `error`
    // must be empty at the start, as a text left in it would hide a new failure, and rows already
    // handed out may be followed by an error.
    for (;;) {
        Result r = take(conn_);
        if (!r) {
            streaming_ = false;
            if (error->isEmpty() && lost())
                *error = QString::fromUtf8(PQerrorMessage(conn_)).trimmed();
            return false;
        }
        switch (PQresultStatus(r.get())) {
        case PGRES_SINGLE_TUPLE:
        case PGRES_TUPLES_OK:
        case PGRES_COMMAND_OK:
            // A row, or the end of the rows (no row: it carries the columns).
            if (rows)
                rows->replace(r.release());
            else
                rows = std::make_unique<PgRows>(r.release());
            return true;
        default:
            // No return here: the loop goes on to the null result, which ends the stream and
            // leaves the connection free for the next statement.
            if (error->isEmpty()) {
                *error = errorOf(r.get(), conn_);
                *state = stateOf(r.get());
            }
        }
    }
}

void PgLink::finishStream() {
    if (!streaming_ || !conn_)
        return;
    // The server is not told to stop, so the remaining rows are still received, one by one, and
    // dropped, along with any error among them.
    while (Result r = take(conn_)) {
    }
    streaming_ = false;
}

// ---- values
// --------------------------------------------------------------------------------------

QByteArray numberedPlaceholders(const QString& sql) {
    // Turns "a = ? AND b = '?'" into "a = $1 AND b = '?'". Only quotes are tracked, so a question
    // mark anywhere outside them counts as a placeholder, even one in a comment or an operator.
    QString out;
    out.reserve(sql.size() + 16);
    int n = 0;
    QChar quote;
    for (const QChar ch : sql) {
        if (!quote.isNull()) {
            // A doubled quote inside a text, as in 'it''s', closes and reopens at once, so what
            // follows is still taken as quoted.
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

namespace {

// NULL as Qt's SQL layer binds it: no value, or a null text, bytes, date or time.
bool boundAsNull(const QVariant& v) {
    if (!v.isValid() || v.isNull())
        return true;
    // In Qt 6 a variant holding a null string or date is not null itself, so the held value is
    // asked. The casts are sound because the type was just matched.
    switch (v.metaType().id()) {
    case QMetaType::QString:
        return static_cast<const QString*>(v.constData())->isNull();
    case QMetaType::QByteArray:
        return static_cast<const QByteArray*>(v.constData())->isNull();
    case QMetaType::QDate:
        return static_cast<const QDate*>(v.constData())->isNull();
    case QMetaType::QTime:
        return static_cast<const QTime*>(v.constData())->isNull();
    case QMetaType::QDateTime:
        return static_cast<const QDateTime*>(v.constData())->isNull();
    default:
        return false;
    }
}

} // namespace

void pgValues(const QVariantList& values, PgLink::Command& command) {
    // Fills two lists that stay the same length, one entry in each for every variant, in the order
    // of the placeholders $1, $2 and so on.
    command.values.clear();
    command.binary.clear();
    command.values.reserve(static_cast<size_t>(values.size()));
    command.binary.reserve(static_cast<size_t>(values.size()));
    for (const QVariant& v : values) {
        char binary = 0;
        QByteArray text;
        if (boundAsNull(v)) {
            command.values.emplace_back();
            command.binary.push_back(0);
            continue;
        }
        switch (v.metaType().id()) {
        case QMetaType::Bool:
            text = v.toBool() ? QByteArrayLiteral("true") : QByteArrayLiteral("false");
            break;
        case QMetaType::Double:
        case QMetaType::Float:
            // The shortest text that reads back as the same double: 0.1 is sent as "0.1", not with
            // seventeen digits. It uses a point in every locale.
            text = QByteArray::number(v.toDouble(), 'g', QLocale::FloatingPointShortest);
            break;
        case QMetaType::QDate:
            text = v.toDate().toString(Qt::ISODate).toLatin1();
            break;
        case QMetaType::QTime:
            text = v.toTime().toString(Qt::ISODateWithMs).toLatin1();
            break;
        case QMetaType::QDateTime:
            // Sends the clock reading to the millisecond with no offset, "2026-09-15
            // 10:20:30.000", so for a column with a time zone the server takes it in the session's
            // zone.
            text = v.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz")).toLatin1();
            break;
        case QMetaType::QByteArray:
            text = v.toByteArray();
            // Bytes go out in binary form and need no escaping, with their length given by
            // sendCommand().
            binary = 1;
            break;
        default:
            text = v.toString().toUtf8();
        }
        // An empty value is still a value, never NULL.
        if (text.isNull())
            text = QByteArray("");
        command.values.push_back(text);
        command.binary.push_back(binary);
    }
}

} // namespace db
