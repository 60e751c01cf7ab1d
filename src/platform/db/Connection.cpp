#include "platform/db/Connection.h"
#include "platform/db/Statistics.h"

#include "platform/db/RawRows.h"
#include "platform/db/RecordSet.h"
#include "platform/db/Registered.h"
#include "platform/db/Rounding.h"
#include "platform/db/RowStream.h"
#include "platform/db/Statement.h"
#include "platform/db/StoredText.h"
#include "platform/db/Transaction.h"

#include <QDeadlineTimer>
#include <QFile>
#include <QFileInfo>
#include <QRandomGenerator>
#include <QScopeGuard>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QSysInfo>
#include <QThread>
#include <QTimeZone>

#include <libpq-fe.h>
#include <sqlite3.h>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <climits>
#include <cmath>
#include <optional>
#include <utility>
#include <vector>

namespace db {

namespace {

// The transactions open on connections of this thread: what a test asks before a message box.
thread_local int openTransactionsHere = 0;

// Sets a connection's transaction depth, keeping the thread's count of open transactions.
void setDepth(int& depth, int value) {
    if (depth == 0 && value > 0)
        ++openTransactionsHere;
    else if (depth > 0 && value == 0)
        --openTransactionsHere;
    depth = value;
}

} // namespace

bool transactionOpenOnThisThread() {
    return openTransactionsHere > 0;
}

Connection* gConnection = nullptr;

namespace {

std::atomic<int> gConnectionCounter{0};
std::atomic<qint64> gRoundTripsOfAll{0};

// The program's SQLite database is private to its user: a database file the connection is to
// create is made with mode 0600 before the engine opens it (its -wal and -shm files take the
// database file's mode), and this user's database found readable by others (made before, or by
// another program) is made private, with the files beside it. Links are never followed.
void keepSqliteFilePrivate(const QString& path) {
    if (path.isEmpty() || path == QLatin1String(":memory:") ||
        path.startsWith(QLatin1String("file:")))
        return;
    const QByteArray name = QFile::encodeName(path);
    const int fd =
        ::open(name.constData(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC | O_NOFOLLOW, 0600);
    if (fd >= 0) {
        ::close(fd);
        return;
    }
    for (const char* suffix : {"", "-wal", "-shm", "-journal"}) {
        const QByteArray file = name + suffix;
        struct stat st {};
        if (::lstat(file.constData(), &st) == 0 && S_ISREG(st.st_mode) &&
            st.st_uid == ::geteuid() && (st.st_mode & 077) != 0)
            ::chmod(file.constData(), st.st_mode & 0700);
    }
}

// The steps of every commit, in the order they were registered. Registered before the first
// connection opens and only read afterwards, from any thread.
Registered<CommitStep>& commitSteps() {
    static Registered<CommitStep> steps;
    return steps;
}

// The first word of a statement, in upper case: what kind of statement it is.
QString firstWord(const QString& sql) {
    qsizetype i = 0;
    while (i < sql.size() && (sql.at(i).isSpace() || sql.at(i) == QLatin1Char('(')))
        ++i;
    qsizetype end = i;
    while (end < sql.size() && sql.at(end).isLetter())
        ++end;
    return sql.mid(i, end - i).toUpper();
}

bool isRead(const QString& sql) {
    const QString word = firstWord(sql);
    return word == QLatin1String("SELECT") || word == QLatin1String("WITH");
}

bool isWrite(const QString& word) {
    return word == QLatin1String("INSERT") || word == QLatin1String("UPDATE") ||
           word == QLatin1String("DELETE") || word == QLatin1String("REPLACE");
}

// Values as the engines should receive them. Dates stay QDate (both drivers send ISO dates);
// date-times go as ISO text so that neither driver moves them to another time zone; fractional
// numbers are cut to the 4 decimals that amounts are stored with, so both engines hold the same.
QVariant bindable(const QVariant& value) {
    if (!value.isValid() || value.isNull())
        return QVariant();
    switch (value.metaType().id()) {
    case QMetaType::Bool:
        return value.toBool() ? 1 : 0;
    case QMetaType::Double:
    case QMetaType::Float:
        return roundHalfEven(value.toDouble(), 4);
    case QMetaType::QDateTime:
        return value.toDateTime().toString(QStringLiteral("yyyy-MM-dd HH:mm:ss.zzz"));
    default:
        return value;
    }
}

// A random number above 0 that a BIGINT holds: a save token.
qint64 randomKey() {
    qint64 key = 0;
    while (key == 0)
        key = static_cast<qint64>(QRandomGenerator::system()->generate64() >> 1);
    return key;
}

// The last statement of a Save transaction on PostgreSQL: its token into the row of the server
// process, only when the transaction wrote something (a transaction with no number of its own
// wrote nothing, and so still writes nothing). A row back names the row's key, the transaction
// and its server process. The owner's function writes the process's own row and no other, and
// the token goes as a bound value, out of sight of the server's other sessions.
const char* const kWriteSaveToken =
    "SELECT session_key, transaction_id, process_id FROM sys_WriteSaveToken(?)";

} // namespace

QString engineName(Engine engine) {
    return engine == Engine::SQLite ? QStringLiteral("SQLite") : QStringLiteral("PostgreSQL");
}

bool engineFromName(const QString& name, Engine* engine) {
    const QString n = name.trimmed().toLower();
    if (n == QLatin1String("sqlite")) {
        *engine = Engine::SQLite;
        return true;
    }
    if (n == QLatin1String("postgresql") || n == QLatin1String("postgres") ||
        n == QLatin1String("pg")) {
        *engine = Engine::PostgreSQL;
        return true;
    }
    return false;
}

ConnectionSettings ConnectionSettings::fromPostgresText(const QString& text) {
    ConnectionSettings s;
    s.engine = Engine::PostgreSQL;
    const auto parts = text.split(QLatin1Char(' '), Qt::SkipEmptyParts);
    for (const QString& part : parts) {
        const int eq = part.indexOf(QLatin1Char('='));
        if (eq <= 0)
            continue;
        const QString key = part.left(eq).trimmed().toLower();
        const QString value = part.mid(eq + 1).trimmed();
        if (key == QLatin1String("host"))
            s.host = value;
        else if (key == QLatin1String("port"))
            s.port = value.toInt();
        else if (key == QLatin1String("dbname"))
            s.database = value;
        else if (key == QLatin1String("user"))
            s.user = value;
        else if (key == QLatin1String("sslmode"))
            s.sslMode = value;
        else if (key == QLatin1String("sslrootcert"))
            s.sslRootCert = value;
    }
    return s;
}

const QStringList& sslModes() {
    static const QStringList modes{QStringLiteral("disable"),   QStringLiteral("allow"),
                                   QStringLiteral("prefer"),    QStringLiteral("require"),
                                   QStringLiteral("verify-ca"), QStringLiteral("verify-full")};
    return modes;
}

QString sslProblem(const ConnectionSettings& s) {
    if (!s.sslMode.isEmpty() && !sslModes().contains(s.sslMode))
        return QStringLiteral("The sslmode \"%1\" is none of %2.")
            .arg(s.sslMode, sslModes().join(QStringLiteral(", ")));
    if (!s.sslRootCert.isEmpty() &&
        (!QFileInfo(s.sslRootCert).isFile() || !QFileInfo(s.sslRootCert).isReadable()))
        return QStringLiteral("The root certificate %1 is not a file that can be read.")
            .arg(s.sslRootCert);
    return {};
}

namespace {

// What a refused opening says: a server whose certificate the root does not vouch for, in words
// naming both, the engine's own text after them.
QString openingFailure(const ConnectionSettings& s, const QString& engineText) {
    const bool verifying =
        s.sslMode == QLatin1String("verify-ca") || s.sslMode == QLatin1String("verify-full");
    if (verifying && (engineText.contains(QLatin1String("certificate"), Qt::CaseInsensitive) ||
                      engineText.contains(QLatin1String("SSL"), Qt::CaseInsensitive)))
        return QStringLiteral("The server %1 was not connected to: its certificate could not be "
                              "verified against the root certificate %2 (sslmode %3). %4")
            .arg(s.host,
                 s.sslRootCert.isEmpty() ? QStringLiteral("~/.postgresql/root.crt") : s.sslRootCert,
                 s.sslMode, engineText.trimmed());
    return engineText;
}

} // namespace

DbError::DbError(const QString& message, const QString& sql, const QString& nativeCode)
    : std::runtime_error(message.toStdString()), message_(message), sql_(sql),
      nativeCode_(nativeCode), serverText_(message) {}

DbError DbError::fromEngine(Engine engine, const QString& text, const QString& sql,
                            const QString& nativeCode, bool saving) {
    // PostgreSQL: lock_not_available (lock_timeout), deadlock_detected, query_canceled
    // (statement_timeout). SQLite: SQLITE_BUSY and SQLITE_LOCKED, extended codes included. A
    // SQLSTATE of digits alone (42501, a right the role lacks) is no SQLite result code.
    bool isNumber = false;
    const int sqliteCode = nativeCode.toInt(&isNumber) & 0xff;
    Stop stop = Stop::None;
    if (engine == Engine::PostgreSQL) {
        if (nativeCode == QLatin1String("55P03") || nativeCode == QLatin1String("40P01"))
            stop = Stop::LockWait;
        else if (nativeCode == QLatin1String("57014"))
            stop = Stop::TimedOut;
    } else if (isNumber && (sqliteCode == SQLITE_BUSY || sqliteCode == SQLITE_LOCKED)) {
        stop = Stop::LockWait;
    }
    if (stop == Stop::None)
        return DbError(text, sql, nativeCode);
    DbError e(stop == Stop::TimedOut ? kAnsweredTooLate
              : saving               ? kSaveWaitedTooLong
                                     : kWaitedTooLong,
              sql, nativeCode);
    e.serverText_ = text;
    e.stop_ = stop;
    return e;
}

DbError DbError::connectionLost(const QString& text, const QString& sql, bool saving) {
    DbError e(saving ? kLostNothingSaved : kConnectionLost, sql);
    e.serverText_ = text;
    e.stop_ = Stop::ConnectionLost;
    return e;
}

bool DbError::isUniqueViolation() const {
    // PostgreSQL: SQLSTATE unique_violation. SQLite reports every constraint as one result
    // code, so its message tells a unique index apart (a primary key counts as one too).
    return nativeCode_ == QLatin1String("23505") ||
           message_.contains(QLatin1String("UNIQUE constraint failed"), Qt::CaseInsensitive);
}

Connection::~Connection() {
    close();
}

bool Connection::open(const ConnectionSettings& settings) {
    working_ = false;
    return openAs(settings, false);
}

bool Connection::openReader(const ConnectionSettings& settings) {
    working_ = false;
    return openAs(settings, true);
}

bool Connection::openWorkingFile(const QString& path) {
    ConnectionSettings settings;
    settings.engine = Engine::SQLite;
    settings.database = path;
    working_ = true;
    const bool opened = openAs(settings, true);
    working_ = opened;
    return opened;
}

bool Connection::openAs(const ConnectionSettings& settings, bool reader) {
    close();
    resume_ = nullptr;
    release_.reset();
    reader_ = reader;
    settings_ = settings;
    name_ = QStringLiteral("medivane_%1").arg(++gConnectionCounter);
    if (settings.engine == Engine::SQLite) {
        keepSqliteFilePrivate(settings.database);
        db_ = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name_);
        db_.setDatabaseName(settings.database);
        db_.setNumericalPrecisionPolicy(QSql::LowPrecisionDouble);
    } else {
        if (const QString problem = sslProblem(settings); !problem.isEmpty()) {
            lastError_ = problem;
            name_.clear();
            return false;
        }
        addPostgresDatabase();
    }
    if (!db_.open()) {
        lastError_ = openingFailure(settings, db_.lastError().text());
        close();
        return false;
    }
    countOpening();
    try {
        startSession();
    } catch (const DbError& e) {
        lastError_ = e.message();
        close();
        return false;
    }
    if (reader_) {
        lastError_.clear();
        return true;
    }
    analyseIfNeverAnalysed(*this);
    lastError_.clear();
    return true;
}

void Connection::addPostgresDatabase() {
    db_ = QSqlDatabase::addDatabase(QStringLiteral("QPSQL"), name_);
    db_.setHostName(settings_.host);
    db_.setPort(settings_.port);
    db_.setDatabaseName(settings_.database);
    db_.setUserName(settings_.user);
    db_.setConnectOptions(startupOptions());
    db_.setNumericalPrecisionPolicy(QSql::LowPrecisionDouble);
}

void Connection::dropPostgresDriver() {
    // The server frees the session's prepared statements with the session: the driver goes
    // first, so the statements dropped after it send no DEALLOCATE each (on a lost session each
    // would only fail and print so).
    if (db_.isOpen())
        db_.close();
    db_ = QSqlDatabase();
    QSqlDatabase::removeDatabase(name_);
    prepared_.clear();
    lostRuns_.clear();
}

QString Connection::startupOptions() const {
    // Settings of the server session sent with the start-up packet, so that none costs a
    // statement: HostName columns default to application_name, the workstation that wrote the
    // row; date-times are read and written in the workstation's own time zone; a reader's
    // statements (a report's, a search list's) are planned for their own values each time (the
    // server would otherwise plan a statement run five times with other values once for any
    // values, and the period a report is asked for decides its plan); the command time-out; the
    // lock wait, so that every lock the session waits for it waits for at most that and no
    // transaction spends a statement on it (setLockWait changes it on the open session, and the
    // session opened again after a lost one starts with it); no compiling of a statement into
    // machine code, which the server starts for a statement it prices high (a listing of a
    // session, or a piece of a ledger priced without statistics at millions of rows) and which
    // then takes seconds where the statement runs in milliseconds. Qt's driver joins the options
    // with blanks where they hold a ';', so none does.
    const auto quoted = [](QString value) {
        value.remove(QLatin1Char(';'));
        value.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
        value.replace(QLatin1Char('\''), QLatin1String("\\'"));
        return QLatin1Char('\'') + value + QLatin1Char('\'');
    };
    // A value inside `options` is one word there: a blank in it is escaped.
    const auto word = [](QString value) {
        value.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
        value.replace(QLatin1Char(' '), QLatin1String("\\ "));
        return value;
    };
    QString hostName = QSysInfo::machineHostName().left(60);
    hostName.removeIf([](QChar ch) { return ch.category() == QChar::Other_Control; });
    QStringList server{QStringLiteral("-c TimeZone=") +
                       word(QString::fromUtf8(QTimeZone::systemTimeZoneId()))};
    if (reader_)
        server << QStringLiteral("-c plan_cache_mode=force_custom_plan");
    if (timeoutSeconds_ > 0)
        server << QStringLiteral("-c statement_timeout=%1").arg(timeoutSeconds_ * 1000);
    server << QStringLiteral("-c lock_timeout=%1").arg(lockWaitSeconds_ * 1000);
    server << QStringLiteral("-c jit=off");
    QString options = QStringLiteral("application_name=") + quoted(hostName) +
                      QStringLiteral(";options=") + quoted(server.join(QLatin1Char(' ')));
    // How the connection is encrypted and whom its server must be (sslProblem checked them).
    if (!settings_.sslMode.isEmpty())
        options += QStringLiteral(";sslmode=") + settings_.sslMode;
    if (!settings_.sslRootCert.isEmpty())
        options += QStringLiteral(";sslrootcert=") + quoted(settings_.sslRootCert);
    return options;
}

void Connection::startSession() {
    if (settings_.engine == Engine::SQLite && working_) {
        run(QStringLiteral("PRAGMA journal_mode = MEMORY"), {});
        run(QStringLiteral("PRAGMA synchronous = OFF"), {});
        run(QStringLiteral("PRAGMA recursive_triggers = ON"), {});
        applyBusyWait(false);
    } else if (settings_.engine == Engine::SQLite) {
        // Durable and quick: a commit appends to the write-ahead log and syncs it once
        // (FULL: nothing committed is lost on a power cut), readers never wait for the
        // writer, and SQLite checkpoints the log into the database by its own rule. A
        // database that cannot use the log (in memory) keeps its rollback journal.
        run(QStringLiteral("PRAGMA journal_mode = WAL"), {});
        run(QStringLiteral("PRAGMA synchronous = FULL"), {});
        // 64 MiB of pages: the chart, the totals and the hot indexes stay in memory.
        run(QStringLiteral("PRAGMA cache_size = -65536"), {});
        // A row that INSERT OR REPLACE removes runs its delete triggers as well, so the
        // ledger's maintained totals let go of it.
        run(QStringLiteral("PRAGMA recursive_triggers = ON"), {});
        applyBusyWait(false);
    }
    // PostgreSQL: the session's settings came with its start-up (startupOptions). Its save token
    // row is made by its first save, and the rows of sessions that ended without removing their
    // own go then (sys_WriteSaveToken).
}

void Connection::keepSession(SessionResume resume, const Statement& release) {
    resume_ = std::move(resume);
    release_ = std::make_unique<Statement>(release);
}

void Connection::releaseSession() {
    const std::unique_ptr<Statement> release = std::move(release_);
    resume_ = nullptr;
    if (!release || !isOpen() || connectionLost())
        return;
    try {
        readRaw(*this, *release, [](const RawRow&) {});
    } catch (const DbError&) {
        // The server lets the session go with its connection in any case.
    }
}

void Connection::close() {
    if (name_.isEmpty())
        return;
    const bool wasReader = reader_;
    if (!reader_)
        optimiseBeforeClose(*this);
    reader_ = false;
    if (transactionDepth_ == 0)
        releaseSession();
    // The session's token row is needed no more: its last save's outcome is known.
    if (saveTokenWritten_ && transactionDepth_ == 0 && !connectionLost()) {
        try {
            run(QStringLiteral("SELECT sys_ForgetSaveToken()"), {});
        } catch (const DbError&) {
        }
    }
    saveTokenWritten_ = false;
    if (engine() == Engine::PostgreSQL) {
        dropPostgresDriver();
    } else {
        clearPreparedStatements();
        if (db_.isOpen())
            db_.close();
        db_ = QSqlDatabase();
        QSqlDatabase::removeDatabase(name_);
    }
    name_.clear();
    setDepth(transactionDepth_, 0);
    if (!wasReader)
        ReleaseIdleReaders();
}

bool Connection::isOpen() const {
    return !name_.isEmpty() && db_.isOpen();
}

void Connection::setCommandTimeout(int seconds) {
    timeoutSeconds_ = seconds < 0 ? 0 : seconds;
    if (engine() == Engine::SQLite)
        applyBusyWait(false);
    else if (isOpen())
        sendWait(QStringLiteral("statement_timeout"), timeoutSeconds_ * 1000);
}

void Connection::setLockWait(int seconds) {
    lockWaitSeconds_ = seconds < 1 ? 1 : seconds;
    if (engine() == Engine::SQLite)
        applyBusyWait(false);
    else if (isOpen())
        sendWait(QStringLiteral("lock_timeout"), lockWaitSeconds_ * 1000);
}

void Connection::sendWait(const QString& setting, int ms) {
    // Neither takes a bound parameter; the name and the number are ours, not typed text.
    run(QStringLiteral("SET %1 = %2").arg(setting).arg(ms), {});
}

void Connection::applyBusyWait(bool longWait) {
    auto* handle = static_cast<sqlite3*>(nativeHandle());
    if (!handle || engine() != Engine::SQLite)
        return;
    // The command time-out bounds every wait; 0 sets no bound of its own.
    const qint64 command = timeoutSeconds_ > 0 ? qint64(timeoutSeconds_) * 1000 : INT_MAX;
    const qint64 ms = longWait ? command : qMin(command, qint64(lockWaitSeconds_) * 1000);
    sqlite3_busy_timeout(handle, static_cast<int>(ms));
}

Connection& current() {
    if (!gConnection)
        throw DbError(QStringLiteral("The database connection is not open."), QString());
    return *gConnection;
}

void Connection::fail(const QSqlError& error, const QString& sql) {
    // The server gone from under the statement: told in words, what the driver said kept aside.
    if (connectionLost())
        throw DbError::connectionLost(error.text(), sql, saving_);
    throw DbError::fromEngine(engine(), error.text(), sql, error.nativeErrorCode(), saving_);
}

void Connection::rowsEnded(Run& r, const QString& sql) {
    if (r->lastError().isValid())
        failRun(r, sql);
}

void Connection::failRun(Run& r, const QString& sql) {
    const QSqlError error = r->lastError();
    // A statement prepared for this run alone, on a session that is gone: kept until the driver
    // goes, so that dropping it sends (and fails, and prints) no DEALLOCATE.
    if (connectionLost())
        if (std::unique_ptr<QSqlQuery> own = r.takeOwn())
            lostRuns_.push_back(std::move(own));
    fail(error, sql);
}

namespace {

bool isFractional(const QVariant& value) {
    const int type = value.metaType().id();
    return (type == QMetaType::Double || type == QMetaType::Float) && !value.isNull();
}

bool isNotFinite(const QVariant& value) {
    const int type = value.metaType().id();
    return (type == QMetaType::Double || type == QMetaType::Float) && !value.isNull() &&
           !std::isfinite(value.toDouble());
}

} // namespace

Connection::Run::Run(std::unique_ptr<QSqlQuery> own) : query_(own.get()), own_(std::move(own)) {}

Connection::Run::Run(Run&& other) noexcept
    : query_(other.query_), busy_(other.busy_), own_(std::move(other.own_)) {
    other.query_ = nullptr;
    other.busy_ = nullptr;
}

std::unique_ptr<QSqlQuery> Connection::Run::takeOwn() {
    if (!own_)
        return nullptr;
    query_ = nullptr;
    return std::move(own_);
}

Connection::Run::~Run() {
    if (query_ && !own_)
        query_->finish();
    if (busy_)
        *busy_ = false;
}

void Connection::clearPreparedStatements() {
    // Each one dropped on an open PostgreSQL connection is freed by a DEALLOCATE of its own.
    if (engine() == Engine::PostgreSQL && isOpen())
        countRoundTrips(static_cast<qint64>(prepared_.size()));
    prepared_.clear();
}

void Connection::countRoundTrips(qint64 trips) {
    roundTrips_ += trips;
    gRoundTripsOfAll += trips;
}

qint64 Connection::roundTripsOfAll() {
    return gRoundTripsOfAll;
}

void Connection::countOpening() {
    // The server's start-up exchange, then what Qt's driver sends before the connection is handed
    // over: its version, its escaping, the client encoding, the date style and the bytea output.
    if (engine() == Engine::PostgreSQL)
        countRoundTrips(6);
}

void* Connection::nativeHandle() {
    if (!isOpen())
        return nullptr;
    QVariant v = db_.driver()->handle();
    // Qt names the types as their libraries declare them: "sqlite3*" and "pg_conn*" (PGconn).
    const char* type = v.typeName();
    if (!v.isValid() || (qstrcmp(type, "sqlite3*") != 0 && qstrcmp(type, "pg_conn*") != 0 &&
                         qstrcmp(type, "PGconn*") != 0))
        return nullptr;
    return *static_cast<void**>(v.data());
}

QVariantList boundValues(const QVariantList& params, const QString& sql) {
    QVariantList values;
    values.reserve(params.size());
    // What a statement writes keeps within the one limit of amounts: neither engine is ever
    // asked to store more (PostgreSQL would refuse it with its own words).
    const QString verb = sql.trimmed().left(6).toUpper();
    const bool writes = verb == QLatin1String("INSERT") || verb == QLatin1String("UPDATE");
    for (const QVariant& p : params) {
        // SQLite would store NaN and infinity as they are and PostgreSQL's NUMERIC takes them
        // too; no amount, rate or quantity of this system is ever one of them.
        if (isNotFinite(p))
            throw DbError(
                QStringLiteral("The value %1 is not a finite number and cannot be stored.")
                    .arg(p.toDouble()),
                sql);
        if (writes && isFractional(p) && !isStorableAmount(p.toDouble()))
            throw SaveRefused(
                AmountTooLarge(QStringLiteral("amount ") + QString::number(p.toDouble(), 'f', 2)));
        // The boxes never hold them (ui/TypedText.h); a text from anywhere else that does is
        // refused in words, never sent for the engine to refuse or to store otherwise.
        if (p.metaType().id() == QMetaType::QString && !isStorableText(p.toString()))
            throw SaveRefused(
                QStringLiteral("The text \"%1\" holds a character that cannot be stored (a NUL, or "
                               "half of a character), so nothing was saved. Please type it again.")
                    .arg(storableText(p.toString()).left(60)));
        values << bindable(p);
    }
    return values;
}

QSqlQuery* Connection::preparedFor(const QString& sql, bool** busy) {
    auto it = prepared_.find(sql);
    if (it != prepared_.end()) {
        if (it->second.busy)
            return nullptr;
    } else {
        if (prepared_.size() >= kMostPrepared) {
            // Room for one more: the statement used longest ago that is not lent out goes.
            auto oldest = prepared_.end();
            for (auto i = prepared_.begin(); i != prepared_.end(); ++i)
                if (!i->second.busy &&
                    (oldest == prepared_.end() || i->second.lastUse < oldest->second.lastUse))
                    oldest = i;
            if (oldest == prepared_.end())
                return nullptr;
            if (engine() == Engine::PostgreSQL)
                countRoundTrips(); // its DEALLOCATE
            prepared_.erase(oldest);
        }
        auto q = std::make_unique<QSqlQuery>(db_);
        q->setForwardOnly(true);
        if (engine() == Engine::PostgreSQL)
            countRoundTrips(); // its PREPARE
        if (!q->prepare(sql))
            fail(q->lastError(), sql);
        it = prepared_.emplace(sql, Prepared{std::move(q)}).first;
    }
    it->second.busy = true;
    it->second.lastUse = ++useCounter_;
    *busy = &it->second.busy;
    return it->second.query.get();
}

void registerCommitStep(const QString& name, CommitStep step) {
    registerNamed(commitSteps(), name, std::move(step));
}

bool Connection::needsOwnTransaction(const QString& sql) const {
    return transactionDepth_ == 0 && engine() == Engine::SQLite && !working_ &&
           !commitSteps().empty() && isWrite(firstWord(sql));
}

Connection::Run Connection::run(const QString& sql, const QVariantList& params) {
    // Outside a transaction nothing is lost by opening again: the statement runs on the new one
    // (one that fails to open fails the statement as not open). Inside one, the statement fails
    // as the transaction has.
    if (!inTransaction() && !reopening_ && connectionLost())
        reopen();
    if (!isOpen()) {
        // Lost, and the server could not be reached again.
        if (connectionLost())
            throw DbError::connectionLost(lastError_, sql, saving_);
        throw DbError(QStringLiteral("The database connection is not open."), sql);
    }
    // What a read scope kept may be changed by any statement but a read.
    if (!remembered_.isEmpty() && !isRead(sql))
        remembered_.clear();
    ++statements_;
    // SQLite prepares every statement that reads or writes rows, with or without values, once;
    // the rest (schema changes, pragmas, transaction control) runs as it is.
    const bool keep = !params.isEmpty() || (engine() == Engine::SQLite && [&] {
        const QString word = firstWord(sql);
        return isWrite(word) || word == QLatin1String("SELECT") || word == QLatin1String("WITH");
    }());
    if (!keep) {
        // A statement without values runs as it is: PostgreSQL cannot prepare DDL.
        auto q = std::make_unique<QSqlQuery>(db_);
        q->setForwardOnly(true);
        countRoundTrips();
        Run r(std::move(q));
        if (!r->exec(sql))
            failRun(r, sql);
        return r;
    }
    const QVariantList values = boundValues(params, sql);
    bool* busy = nullptr;
    QSqlQuery* cached = preparedFor(sql, &busy);
    std::unique_ptr<QSqlQuery> own;
    if (!cached) {
        own = std::make_unique<QSqlQuery>(db_);
        own->setForwardOnly(true);
        // Prepared for this run alone: its PREPARE now, its DEALLOCATE when the run ends.
        if (engine() == Engine::PostgreSQL)
            countRoundTrips(2);
        if (!own->prepare(sql))
            fail(own->lastError(), sql);
    }
    Run r = cached ? Run(cached, busy) : Run(std::move(own));
    QSqlQuery& q = r.query();
    for (int i = 0; i < values.size(); ++i)
        q.bindValue(i, values.at(i));
    countRoundTrips();
    if (!q.exec())
        failRun(r, sql);
    return r;
}

int Connection::execute(const QString& sql, const QVariantList& params) {
    if (needsOwnTransaction(sql)) {
        beginTransaction(Transaction::Plain);
        try {
            int changed;
            {
                Run r = run(sql, params);
                changed = r->numRowsAffected();
            }
            commitTransaction();
            return changed;
        } catch (...) {
            rollbackTransaction();
            throw;
        }
    }
    Run r = run(sql, params);
    return r->numRowsAffected();
}

void Connection::insertRows(const QString& head, const QString& row, int valuesPerRow,
                            const QVariantList& values) {
    const qsizetype rows = valuesPerRow > 0 ? values.size() / valuesPerRow : 0;
    for (qsizetype first = 0; first < rows; first += kRowsPerInsert) {
        const qsizetype count = std::min<qsizetype>(kRowsPerInsert, rows - first);
        QString sql = head;
        for (qsizetype i = 0; i < count; ++i)
            sql += i == 0 ? row : QStringLiteral(", ") + row;
        execute(sql,
                count == rows ? values : values.mid(first * valuesPerRow, count * valuesPerRow));
    }
}

Connection::ReadsOnce::ReadsOnce(Connection& connection) : connection_(connection) {
    ++connection_.readsOnce_;
}

Connection::ReadsOnce::~ReadsOnce() {
    if (--connection_.readsOnce_ == 0)
        connection_.remembered_.clear();
}

const RecordSet* Connection::remembered(const QString& sql, const QVariantList& params) const {
    if (readsOnce_ == 0)
        return nullptr;
    for (const Remembered& r : remembered_)
        if (r.sql == sql && r.params == params)
            return r.rows.get();
    return nullptr;
}

void Connection::remember(const QString& sql, const QVariantList& params, const RecordSet& rows) {
    // What a build reads more than once is a few rows (months, accounts, a setting); the rows of
    // a listing are read once and let go of at once.
    if (readsOnce_ > 0 && rows.recordCount() <= kMostRememberedRows && isRead(sql))
        remembered_.append({sql, params, std::make_shared<RecordSet>(rows.clone())});
}

RecordSet Connection::query(const QString& sql, const QVariantList& params) {
    if (const RecordSet* kept = remembered(sql, params))
        return kept->clone();
    RecordSet rs;
    rs.load(*this, sql, params);
    remember(sql, params, rs);
    return rs;
}

RecordSet Connection::query(const Statement& statement) {
    return query(statement.sql, statement.params);
}

int Connection::forEach(const Statement& statement, const std::function<void(const Row&)>& each) {
    Run r = run(statement.sql, statement.params);
    QSqlQuery& q = r.query();
    Row row(q);
    int n = 0;
    while (q.next()) {
        each(row);
        ++n;
    }
    rowsEnded(r, statement.sql);
    return n;
}

QVariant Connection::scalar(const QString& sql, const QVariantList& params,
                            const QVariant& fallback) {
    if (readsOnce_ > 0 && isRead(sql)) {
        const RecordSet rs = query(sql, params);
        if (!rs.isEmpty() && rs.fieldCount() > 0 && !rs.value(0).isNull())
            return rs.value(0);
        return fallback;
    }
    Run r = run(sql, params);
    if (r->next())
        return r->value(0).isNull() ? fallback : r->value(0);
    rowsEnded(r, sql);
    return fallback;
}

qint64 Connection::insertReturningId(const QString& insertSql, const QVariantList& params,
                                     const QString& keyColumn) {
    const auto insert = [&] {
        Run r = run(insertSql + QStringLiteral(" RETURNING ") + keyColumn, params);
        if (!r->next())
            throw DbError(QStringLiteral("The insert gave back no key."), insertSql);
        return r->value(0).toLongLong();
    };
    if (!needsOwnTransaction(insertSql))
        return insert();
    beginTransaction(Transaction::Plain);
    try {
        const qint64 key = insert();
        commitTransaction();
        return key;
    } catch (...) {
        rollbackTransaction();
        throw;
    }
}

void Connection::beginTransaction(Transaction::Kind kind) {
    if (transactionDepth_ > 0)
        throw DbError(QStringLiteral("A transaction is already open on this connection."),
                      QString());
    if (connectionLost())
        reopen();
    remembered_.clear();
    const bool longWait = kind == Transaction::Long;
    saving_ = kind == Transaction::Save;
    try {
        if (engine() == Engine::SQLite) {
            // Every transaction of the program may write. Taking the write lock at BEGIN makes a
            // busy database wait here (the lock wait; a Long transaction the command time-out);
            // a transaction that began as a reader would instead fail at its first write, at
            // once, with "database is locked" (SQLite cannot wait for a lock upgrade without
            // risking a deadlock).
            if (longWait)
                applyBusyWait(true);
            const auto back = qScopeGuard([&] {
                if (longWait)
                    applyBusyWait(false);
            });
            run(QStringLiteral("BEGIN IMMEDIATE"), {});
        } else {
            countRoundTrips();
            if (!db_.transaction())
                fail(db_.lastError(), QStringLiteral("BEGIN"));
        }
    } catch (...) {
        saving_ = false;
        throw;
    }
    setDepth(transactionDepth_, 1);
    ++transactionsBegun_;
    watched_ = kind == Transaction::Save && engine() == Engine::PostgreSQL;
    heldLocks_.clear();
    if (longWait && engine() == Engine::PostgreSQL) {
        // For this transaction alone: the session's lock wait is back at its end.
        try {
            run(QStringLiteral("SET LOCAL lock_timeout = %1").arg(timeoutSeconds_ * 1000), {});
        } catch (...) {
            rollbackTransaction();
            throw;
        }
    }
}

bool Connection::commitTransaction() {
    if (transactionDepth_ == 0)
        throw DbError(QStringLiteral("No transaction is open."), QStringLiteral("COMMIT"));
    try {
        if (!working_)
            for (const Named<CommitStep>& step : commitSteps())
                step.value(*this);
    } catch (...) {
        watched_ = false;
        saving_ = false;
        if (!connectionLost()) {
            countRoundTrips();
            db_.rollback();
        }
        setDepth(transactionDepth_, 0);
        throw;
    }
    const bool watched = watched_;
    const bool saving = saving_;
    watched_ = false;
    // The save's token, written in the transaction itself so that its COMMIT carries it; none when
    // the transaction wrote nothing.
    std::optional<LostCommit> commit;
    if (watched) {
        try {
            const qint64 token = randomKey();
            readRaw(*this, Statement(QLatin1String(kWriteSaveToken), {token}),
                    [&](const RawRow& row) {
                        commit = LostCommit{row.integer(0), token, row.integer(1),
                                            static_cast<int>(row.integer(2))};
                    });
            if (commit)
                saveTokenWritten_ = true;
        } catch (const DbError&) {
            rollbackTransaction();
            if (!connectionLost())
                throw;
            // Lost before the COMMIT was sent: the server rolls the transaction back.
            reopen();
            throw CommitLost(CommitOutcome::NotCommitted, LostCommit{});
        }
    }
    saving_ = false;
    countRoundTrips();
    if (db_.commit()) {
        setDepth(transactionDepth_, 0);
        return false;
    }
    const QSqlError error = db_.lastError();
    setDepth(transactionDepth_, 0);
    if (watched && connectionLost()) {
        // A transaction that wrote nothing leaves the database as a commit would have.
        const CommitOutcome outcome = commit ? outcomeOf(*commit) : CommitOutcome::Committed;
        if (outcome == CommitOutcome::Committed)
            return true;
        throw CommitLost(outcome, commit.value_or(LostCommit{}));
    }
    // A plain transaction's COMMIT lost: whether it was committed is not looked up.
    if (connectionLost())
        throw DbError::connectionLost(error.text(), QStringLiteral("COMMIT"), false);
    countRoundTrips();
    db_.rollback();
    throw DbError::fromEngine(engine(), error.text(), QStringLiteral("COMMIT"),
                              error.nativeErrorCode(), saving);
}

void Connection::rollbackTransaction() {
    if (transactionDepth_ == 0)
        return;
    // A lost session's transaction ended with it on the server: nothing to send.
    if (!connectionLost()) {
        countRoundTrips();
        db_.rollback();
    }
    setDepth(transactionDepth_, 0);
    watched_ = false;
    saving_ = false;
}

bool Connection::connectionLost() {
    if (name_.isEmpty() || engine() != Engine::PostgreSQL)
        return false;
    if (!db_.isOpen())
        return true;
    const auto* handle = static_cast<PGconn*>(nativeHandle());
    return !handle || PQstatus(handle) == CONNECTION_BAD;
}

bool Connection::anyStatementLentOut() const {
    for (const auto& [sql, prepared] : prepared_)
        if (prepared.busy)
            return true;
    return false;
}

bool Connection::reopen() {
    if (name_.isEmpty() || reopening_ || anyStatementLentOut())
        return false;
    reopening_ = true;
    setDepth(transactionDepth_, 0);
    watched_ = false;
    saving_ = false;
    if (engine() == Engine::PostgreSQL) {
        dropPostgresDriver();
        addPostgresDatabase();
    } else {
        clearPreparedStatements();
        db_.close();
    }
    bool opened = db_.open();
    if (!opened) {
        lastError_ = db_.lastError().text();
    } else {
        countOpening();
        try {
            startSession();
            if (resume_) {
                try {
                    resume_(*this);
                } catch (const DbError&) {
                    // Not taken up: the new session acts for nobody.
                }
            }
            lastError_.clear();
        } catch (const DbError& e) {
            lastError_ = e.message();
            db_.close();
            opened = false;
        }
    }
    reopening_ = false;
    return opened;
}

CommitOutcome Connection::outcomeOf(const LostCommit& commit) {
    if (engine() != Engine::PostgreSQL || commit.sessionKey <= 0)
        return CommitOutcome::Unknown;
    const int seconds =
        timeoutSeconds_ > 0 ? qMin(timeoutSeconds_, kLongestCommitLookUp) : kLongestCommitLookUp;
    const QDeadlineTimer deadline(seconds * 1000);
    for (;;) {
        if (!connectionLost() || reopen()) {
            try {
                // Only the lost session ever wrote this row: the token there is the last one it
                // committed. Across a restart of the server as well, where the transaction's
                // number may since name another transaction.
                if (const std::optional<qint64> token = committedToken(commit.sessionKey))
                    return *token == commit.token ? CommitOutcome::Committed
                                                  : CommitOutcome::NotCommitted;
                // The row is still held: the old server process still runs the transaction, its
                // client gone (no restart came between, or it would be gone). A COMMIT it never
                // received would only end with its time-outs, so it is ended now (the one holding
                // this very transaction, no other): then the transaction is either committed or
                // rolled back, never both, and the row says which.
                if (commit.backendPid > 0)
                    scalar(
                        QStringLiteral("SELECT pg_terminate_backend(pid) FROM pg_stat_activity "
                                       "WHERE pid = ? AND backend_xid::text = ?"),
                        {commit.backendPid, QString::number(commit.transactionId & 0xFFFFFFFFLL)});
            } catch (const DbError&) {
                // Lost again, or refused: asked again below until the time is up.
            }
        }
        if (deadline.hasExpired())
            return CommitOutcome::Unknown;
        QThread::msleep(100);
    }
}

std::optional<qint64> Connection::committedToken(qint64 sessionKey) {
    // The row is written, not read: a write waits for a transaction that holds the row, or has
    // inserted it and not yet ended, where a read would pass it by. It waits a moment only, and
    // is rolled back, so the look-up leaves nothing behind.
    beginTransaction(Transaction::Plain);
    try {
        qint64 token = 0;
        run(QStringLiteral("SELECT set_config('lock_timeout', '250', true)"), {});
        readRaw(*this, Statement(QStringLiteral("SELECT sys_SavedToken(?)"), {sessionKey}),
                [&](const RawRow& row) { token = row.integer(0); });
        rollbackTransaction();
        return token;
    } catch (const DbError& e) {
        rollbackTransaction();
        if (e.nativeCode() == QLatin1String("55P03")) // lock_not_available: still held
            return std::nullopt;
        throw;
    }
}

QVariant nullIfZero(qint64 id) {
    return id > 0 ? QVariant(id) : QVariant();
}

QVariant nullIfEmpty(const QString& text) {
    const QString t = text.trimmed();
    return t.isEmpty() ? QVariant() : QVariant(t);
}

} // namespace db
