#include "platform/db/Connection.h"
#include "platform/db/ExactSums.h"
#include "platform/db/Statistics.h"

#include "platform/db/PgLink.h"
#include "platform/db/RawRows.h"
#include "platform/db/RecordSet.h"
#include "platform/db/Registered.h"
#include "platform/db/Rounding.h"
#include "platform/db/RowStream.h"
#include "platform/db/Statement.h"
#include "platform/db/StoredText.h"
#include "platform/db/Transaction.h"

#include <QCoreApplication>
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
#include <QTimer>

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
struct RegisteredStep {
    CommitStep step;
    bool sqliteOnly = false;
};
Registered<RegisteredStep>& commitSteps() {
    static Registered<RegisteredStep> steps;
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

// A text of more than one statement (a ';' before its end outside quoted text, $$ bodies and
// comments): PostgreSQL runs it only as it stands, without values. One taken for several by
// mistake (a ';' in a tagged body) runs so as well.
bool severalStatements(const QString& sql) {
    QChar quote;
    bool body = false;
    for (qsizetype i = 0; i < sql.size(); ++i) {
        const QChar ch = sql.at(i);
        const QChar next = i + 1 < sql.size() ? sql.at(i + 1) : QChar();
        const bool twoDollars = ch == QLatin1Char('$') && next == QLatin1Char('$');
        if (body) {
            if (twoDollars) {
                body = false;
                ++i;
            }
        } else if (!quote.isNull()) {
            if (ch == quote)
                quote = QChar();
        } else if (ch == QLatin1Char('\'') || ch == QLatin1Char('"')) {
            quote = ch;
        } else if (twoDollars) {
            body = true;
            ++i;
        } else if (ch == QLatin1Char('-') && next == QLatin1Char('-')) {
            const qsizetype end = sql.indexOf(QLatin1Char('\n'), i);
            if (end < 0)
                return false;
            i = end;
        } else if (ch == QLatin1Char(';')) {
            for (qsizetype j = i + 1; j < sql.size(); ++j)
                if (!sql.at(j).isSpace() && sql.at(j) != QLatin1Char(';'))
                    return true;
            return false;
        }
    }
    return false;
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

Connection::Connection() = default;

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
    lifeTimer_.reset();
    signOfLife_.reset();
    reader_ = reader;
    settings_ = settings;
    name_ = QStringLiteral("medivane_%1").arg(++gConnectionCounter);
    if (settings.engine == Engine::PostgreSQL) {
        if (const QString problem = sslProblem(settings); !problem.isEmpty()) {
            lastError_ = problem;
            name_.clear();
            return false;
        }
    }
    if (!openEngine()) {
        close();
        return false;
    }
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

namespace {

// SQLite counts every allocation of the process under a lock of its own unless told otherwise
// before its first use: the program never asks for those counts, and a long read allocates for
// each row it sorts or copies. Told once, before the first database is opened (later it refuses,
// and nothing changes).
void sqliteWithoutMemoryCounts() {
    static const bool once = [] {
        sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
        return true;
    }();
    (void)once;
}

} // namespace

bool Connection::openEngine() {
    if (settings_.engine == Engine::SQLite) {
        sqliteWithoutMemoryCounts();
        keepSqliteFilePrivate(settings_.database);
        db_ = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name_);
        db_.setDatabaseName(settings_.database);
        db_.setNumericalPrecisionPolicy(QSql::LowPrecisionDouble);
        if (!db_.open()) {
            lastError_ = db_.lastError().text();
            return false;
        }
        // Every SUM exact to the ten-thousandth, as on PostgreSQL (ExactSums.h).
        if (RegisterExactSums(static_cast<sqlite3*>(nativeHandle())))
            return true;
        lastError_ = QStringLiteral("The exact sums could not be set up on the database.");
        db_.close();
        return false;
    }
    // The program's own link: the session's settings come with its start-up, so its opening is
    // the start-up's own exchanges, as the server sees them, and no statement.
    if (!pg_)
        pg_ = std::make_unique<PgLink>();
    int exchanges = 0;
    QString error;
    const bool opened =
        pg_->open(startupOptions(), &error, &exchanges, &passwordMissing_, &passwordRefused_);
    countRoundTrips(exchanges);
    // A new server process: its save token row is made, and keyed, ahead of its first save once a
    // clerk is logged on through it (keySaveTokenAhead), else by that save.
    saveKey_ = 0;
    backendPid_ = opened ? PQbackendPID(pg_->handle()) : 0;
    if (!opened)
        lastError_ = openingFailure(settings_, error);
    return opened;
}

void Connection::closeEngine() {
    if (engine() == Engine::PostgreSQL) {
        if (pg_)
            pg_->close();
        // The server forgets the session's statements with it.
        pending_.clear();
        kept_.clear();
        beginPending_ = false;
        return;
    }
    clearPreparedStatements();
    if (db_.isOpen())
        db_.close();
}

QList<std::pair<QByteArray, QByteArray>> Connection::startupOptions() const {
    // Settings of the server session sent with the start-up packet, so that none costs a
    // statement: HostName columns default to application_name, the workstation that wrote the
    // row; date-times are read and written in the workstation's own time zone, dates as ISO
    // dates, bytes in the escape form, the client's texts in UTF-8; a reader's statements (a
    // report's, a search list's) are planned for their own values each time (the server would
    // otherwise plan a statement run five times with other values once for any values, and the
    // period a report is asked for decides its plan); the command time-out; the lock wait, so
    // that every lock the session waits for it waits for at most that and no transaction spends a
    // statement on it (setLockWait changes it on the open session, and the session opened again
    // after a lost one starts with it); no compiling of a statement into machine code, which the
    // server starts for a statement it prices high (a listing of a session, or a piece of a ledger
    // priced without statistics at millions of rows) and which then takes seconds where the
    // statement runs in milliseconds.
    // A value inside `options` is one word there: a blank in it is escaped.
    const auto word = [](QString value) {
        value.replace(QLatin1Char('\\'), QLatin1String("\\\\"));
        value.replace(QLatin1Char(' '), QLatin1String("\\ "));
        return value;
    };
    QString hostName = QSysInfo::machineHostName().left(60);
    hostName.removeIf([](QChar ch) { return ch.category() == QChar::Other_Control; });
    QStringList server{
        QStringLiteral("-c TimeZone=") + word(QString::fromUtf8(QTimeZone::systemTimeZoneId())),
        QStringLiteral("-c DateStyle=ISO"), QStringLiteral("-c bytea_output=escape")};
    if (reader_) {
        server << QStringLiteral("-c plan_cache_mode=force_custom_plan");
        // A listing's sort of a session's lines and the rows its statement sets aside (a
        // running balance's window over them) in memory, not in files written and read back.
        server << QStringLiteral("-c work_mem=64MB");
    }
    if (timeoutSeconds_ > 0)
        server << QStringLiteral("-c statement_timeout=%1").arg(timeoutSeconds_ * 1000);
    server << QStringLiteral("-c lock_timeout=%1").arg(lockWaitSeconds_ * 1000);
    server << QStringLiteral("-c jit=off");
    QList<std::pair<QByteArray, QByteArray>> keywords;
    if (!settings_.host.isEmpty())
        keywords.append({"host", settings_.host.toUtf8()});
    keywords.append({"port", QByteArray::number(settings_.port)});
    if (!settings_.database.isEmpty())
        keywords.append({"dbname", settings_.database.toUtf8()});
    if (!settings_.user.isEmpty())
        keywords.append({"user", settings_.user.toUtf8()});
    keywords.append({"application_name", hostName.toUtf8()});
    keywords.append({QByteArray("client_encoding"), QByteArray("UTF8")});
    keywords.append({"options", server.join(QLatin1Char(' ')).toUtf8()});
    // How the connection is encrypted and whom its server must be (sslProblem checked them).
    if (!settings_.sslMode.isEmpty())
        keywords.append({"sslmode", settings_.sslMode.toUtf8()});
    if (!settings_.sslRootCert.isEmpty())
        keywords.append({"sslrootcert", settings_.sslRootCert.toUtf8()});
    return keywords;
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
        // A reader's sorts and the rows a listing's statement sets aside (a running balance's
        // window, a part read twice) stay in memory, never written to a file and read back:
        // they are of the size of the rows the reader hands over, which are held anyway.
        if (reader_)
            run(QStringLiteral("PRAGMA temp_store = MEMORY"), {});
        // A row that INSERT OR REPLACE removes runs its delete triggers as well, so the
        // ledger's maintained totals let go of it.
        run(QStringLiteral("PRAGMA recursive_triggers = ON"), {});
        applyBusyWait(false);
    }
    // PostgreSQL: the session's settings came with its start-up (startupOptions). Its save token
    // row is made by its first save, and the rows of sessions that ended without removing their
    // own go then (sys_WriteSaveToken).
}

void Connection::keepSession(SessionResume resume, const Statement& release,
                             const Statement& signOfLife, std::chrono::milliseconds every) {
    resume_ = std::move(resume);
    release_ = std::make_unique<Statement>(release);
    signOfLife_.reset();
    lifeTimer_.reset();
    // A timer needs the thread's event loop: the program's main thread has one.
    if (!signOfLife.sql.isEmpty() && QCoreApplication::instance() &&
        QThread::currentThread() == QCoreApplication::instance()->thread()) {
        signOfLife_ = std::make_unique<Statement>(signOfLife);
        lifeTimer_ = std::make_unique<QTimer>();
        lifeTimer_->setInterval(every);
        QObject::connect(lifeTimer_.get(), &QTimer::timeout, lifeTimer_.get(),
                         [this] { giveSignOfLife(); });
        lifeTimer_->start();
    }
    // The connection a clerk is logged on through is the one he saves through.
    keySaveTokenAhead();
}

void Connection::giveSignOfLife() {
    // Never between the statements of a transaction or amid a read's rows; a connection found
    // lost is opened again, and its session taken up, by its next statement.
    if (!signOfLife_ || !isOpen() || inTransaction() || anyStatementLentOut() || connectionLost())
        return;
    try {
        readRaw(*this, *signOfLife_, [](const RawRow&) {});
    } catch (const DbError&) {
        // Told by the next statement the program sends, if anything is wrong.
    }
}

void Connection::keySaveTokenAhead() {
    // Sent with the next statement, as a part of its own outside any transaction, so that it is
    // committed there whatever becomes of what follows it: the key in hand names a row the
    // server holds. Inside a transaction it is not sent (a rollback would take the row away
    // under the key); the first save then learns the key itself.
    if (engine() != Engine::PostgreSQL || reader_ || working_ || saveKey_ != 0 || !isOpen() ||
        inTransaction())
        return;
    Pending made{Pending::Session, QStringLiteral("SELECT sys_KeySaveToken()")};
    const int process = backendPid_;
    made.done = [this, process](std::unique_ptr<PgRows> rows) {
        // Its server process's row, and no other's: a connection opened again since has a row
        // of its own to make.
        if (!rows || rows->rowCount() == 0 || rows->fieldCount() == 0 || backendPid_ != process)
            return;
        const qint64 key = rows->value(0, 0).toLongLong();
        if (key <= 0)
            return;
        saveKey_ = key;
        saveTokenWritten_ = true;
    };
    pending_.push_back(std::move(made));
}

void Connection::releaseSession() {
    const std::unique_ptr<Statement> release = std::move(release_);
    resume_ = nullptr;
    lifeTimer_.reset();
    signOfLife_.reset();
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
    closeEngine();
    if (engine() == Engine::SQLite) {
        db_ = QSqlDatabase();
        QSqlDatabase::removeDatabase(name_);
    }
    name_.clear();
    setDepth(transactionDepth_, 0);
    if (!wasReader)
        ReleaseIdleReaders();
}

bool Connection::isOpen() const {
    if (name_.isEmpty())
        return false;
    return engine() == Engine::SQLite ? db_.isOpen() : pg_ && pg_->isOpen();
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
    // Neither takes a bound parameter; the name and the number are ours, not typed text. It goes
    // with the next statement.
    pending_.push_back({Pending::Session, QStringLiteral("SET %1 = %2").arg(setting).arg(ms)});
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

DbError Connection::serverFailure(const QString& text, const QString& sql, const QString& state) {
    // The server gone from under the statement: told in words, what the link said kept aside.
    if (connectionLost())
        return DbError::connectionLost(text, sql, saving_);
    return DbError::fromEngine(engine(), text, sql, state, saving_);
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

Connection::Run::Run(QSqlQuery* query, bool* busy) : query_(query), busy_(busy) {}

Connection::Run::Run(std::unique_ptr<QSqlQuery> own) : query_(own.get()), own_(std::move(own)) {}

Connection::Run::Run(std::unique_ptr<PgRows> rows) : rows_(std::move(rows)) {}

Connection::Run::Run(PgLink* link, std::unique_ptr<PgRows> first, QString sql, bool saving)
    : rows_(std::move(first)), stream_(link), sql_(std::move(sql)), saving_(saving) {}

Connection::Run::Run(Run&& other) noexcept
    : query_(other.query_), busy_(other.busy_), own_(std::move(other.own_)),
      rows_(std::move(other.rows_)), row_(other.row_), stream_(other.stream_),
      sql_(std::move(other.sql_)), saving_(other.saving_) {
    other.query_ = nullptr;
    other.busy_ = nullptr;
    other.stream_ = nullptr;
}

Connection::Run::~Run() {
    if (query_ && !own_)
        query_->finish();
    if (busy_)
        *busy_ = false;
    // A read left before its end: the rest of its rows are let go of.
    if (stream_)
        stream_->finishStream();
}

bool Connection::Run::next() {
    if (query_)
        return query_->next();
    if (!rows_)
        return false;
    if (!stream_)
        return ++row_ < rows_->rowCount();
    for (;;) {
        // A result streamed holds one row, the last none.
        if (row_ < 0 && rows_->rowCount() > 0) {
            row_ = 0;
            return true;
        }
        QString error;
        QString state;
        if (!stream_->nextStreamed(rows_, &error, &state)) {
            PgLink* const link = std::exchange(stream_, nullptr);
            // The server gone while the rows came: told as a lost connection, never as rows
            // that ended.
            if (!error.isEmpty())
                throw link->lost()
                    ? DbError::connectionLost(error, sql_, saving_)
                    : DbError::fromEngine(Engine::PostgreSQL, error, sql_, state, saving_);
            return false;
        }
        row_ = -1;
    }
}

int Connection::Run::fieldCount() const {
    if (query_)
        return query_->record().count();
    return rows_ ? rows_->fieldCount() : 0;
}

QString Connection::Run::fieldName(int index) const {
    if (query_)
        return query_->record().fieldName(index);
    return rows_ ? rows_->fieldName(index) : QString();
}

QVariant Connection::Run::value(int index) const {
    if (query_)
        return query_->value(index);
    if (!rows_ || row_ < 0 || row_ >= rows_->rowCount() || index < 0 ||
        index >= rows_->fieldCount())
        return {};
    return rows_->value(row_, index);
}

int Connection::Run::rowsAffected() const {
    if (query_)
        return query_->numRowsAffected();
    return rows_ ? rows_->rowsAffected() : 0;
}

void Connection::clearPreparedStatements() {
    if (engine() == Engine::PostgreSQL) {
        // Freed on the server with the next exchange: nothing of the statements kept there runs
        // again (the tables under them may have been replaced).
        if (isOpen() && std::any_of(kept_.cbegin(), kept_.cend(),
                                    [](const auto& k) { return k.second.parsed; }))
            pending_.push_back({Pending::Session, QStringLiteral("DEALLOCATE ALL")});
        kept_.clear();
        return;
    }
    prepared_.clear();
}

void Connection::countRoundTrips(qint64 trips) {
    roundTrips_ += trips;
    gRoundTripsOfAll += trips;
}

qint64 Connection::roundTripsOfAll() {
    return gRoundTripsOfAll;
}

void* Connection::nativeHandle() {
    if (!isOpen())
        return nullptr;
    if (engine() == Engine::PostgreSQL) {
        // Whatever is sent by other means comes after what waits to be sent.
        sendPending();
        return pg_->handle();
    }
    QVariant v = db_.driver()->handle();
    // Qt names the type as its library declares it.
    if (!v.isValid() || qstrcmp(v.typeName(), "sqlite3*") != 0)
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

namespace {

// The statement of `kept` used longest ago among those `free` lets go; end() when there is none.
template <typename Kept, typename Free>
typename Kept::iterator usedLongestAgo(Kept& kept, Free free) {
    auto oldest = kept.end();
    for (auto i = kept.begin(); i != kept.end(); ++i)
        if (free(i->second) && (oldest == kept.end() || i->second.lastUse < oldest->second.lastUse))
            oldest = i;
    return oldest;
}

} // namespace

QSqlQuery* Connection::preparedFor(const QString& sql, bool** busy) {
    auto it = prepared_.find(sql);
    if (it != prepared_.end()) {
        if (it->second.busy)
            return nullptr;
    } else {
        if (prepared_.size() >= kMostPrepared) {
            // Room for one more: the statement used longest ago that is not lent out goes.
            const auto oldest =
                usedLongestAgo(prepared_, [](const Prepared& p) { return !p.busy; });
            if (oldest == prepared_.end())
                return nullptr;
            prepared_.erase(oldest);
        }
        auto q = std::make_unique<QSqlQuery>(db_);
        q->setForwardOnly(true);
        if (!q->prepare(sql))
            fail(q->lastError(), sql);
        it = prepared_.emplace(sql, Prepared{std::move(q)}).first;
    }
    it->second.busy = true;
    it->second.lastUse = ++useCounter_;
    *busy = &it->second.busy;
    return it->second.query.get();
}

void registerCommitStep(const QString& name, CommitStep step, bool sqliteOnly) {
    registerNamed(commitSteps(), name, RegisteredStep{std::move(step), sqliteOnly});
}

bool Connection::needsOwnTransaction(const QString& sql) const {
    return transactionDepth_ == 0 && engine() == Engine::SQLite && !working_ &&
           !commitSteps().empty() && isWrite(firstWord(sql));
}

void Connection::readyToSend(const QString& sql) {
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
    if (engine() == Engine::PostgreSQL && pg_->streaming())
        throw DbError(
            QStringLiteral("Another statement's rows are still being read on this connection."),
            sql);
}

Connection::Run Connection::run(const QString& sql, const QVariantList& params) {
    readyToSend(sql);
    // What a read scope kept may be changed by any statement but a read.
    if (!remembered_.isEmpty() && !isRead(sql))
        remembered_.clear();
    ++statements_;
    if (engine() == Engine::PostgreSQL)
        return runOnServer(sql, params, false);
    // SQLite prepares every statement that reads or writes rows, with or without values, once;
    // the rest (schema changes, pragmas, transaction control) runs as it is.
    const bool keep = !params.isEmpty() || [&] {
        const QString word = firstWord(sql);
        return isWrite(word) || word == QLatin1String("SELECT") || word == QLatin1String("WITH");
    }();
    if (!keep) {
        auto q = std::make_unique<QSqlQuery>(db_);
        q->setForwardOnly(true);
        countRoundTrips();
        if (!q->exec(sql))
            fail(q->lastError(), sql);
        return Run(std::move(q));
    }
    const QVariantList values = boundValues(params, sql);
    bool* busy = nullptr;
    QSqlQuery* cached = preparedFor(sql, &busy);
    std::unique_ptr<QSqlQuery> own;
    if (!cached) {
        own = std::make_unique<QSqlQuery>(db_);
        own->setForwardOnly(true);
        if (!own->prepare(sql))
            fail(own->lastError(), sql);
    }
    QSqlQuery* q = cached ? cached : own.get();
    for (int i = 0; i < values.size(); ++i)
        q->bindValue(i, values.at(i));
    Run r = cached ? Run(cached, busy) : Run(std::move(own));
    countRoundTrips();
    if (!q->exec())
        fail(q->lastError(), sql);
    return r;
}

Connection::Run Connection::runForward(const QString& sql, const QVariantList& params) {
    if (engine() != Engine::PostgreSQL)
        return run(sql, params);
    readyToSend(sql);
    if (!remembered_.isEmpty() && !isRead(sql))
        remembered_.clear();
    ++statements_;
    return runOnServer(sql, params, true);
}

Connection::Run Connection::runOnServer(const QString& sql, const QVariantList& params,
                                        bool forward) {
    const QVariantList values = boundValues(params, sql);
    if (forward || (params.isEmpty() && severalStatements(sql))) {
        // Sent on its own, after what waits: a read streamed a row at a time, or a text of
        // several statements, which runs only as it stands.
        sendPending();
        countRoundTrips();
        QString error;
        QString state;
        if (!forward) {
            PgLink::Outcome o = pg_->runText(sql.toUtf8());
            if (!o.error.isEmpty())
                throw serverFailure(o.error, sql, o.state);
            return Run(std::move(o.rows));
        }
        PgLink::Command c;
        commandFor(sql, values, false, &c);
        std::unique_ptr<PgRows> first;
        if (!pg_->startStream(c, &error) || !pg_->nextStreamed(first, &error, &state)) {
            pg_->finishStream();
            throw serverFailure(
                error.isEmpty() ? QStringLiteral("The read gave no answer.") : error, sql, state);
        }
        return Run(pg_.get(), std::move(first), sql, saving_);
    }
    std::vector<Pending> batch = std::move(pending_);
    pending_.clear();
    beginPending_ = false;
    return Run(exchange(std::move(batch), sql, values, !params.isEmpty()));
}

void Connection::commandFor(const QString& sql, const QVariantList& values, bool keep, void* into) {
    auto& c = *static_cast<PgLink::Command*>(into);
    c.sql = numberedPlaceholders(sql);
    pgValues(values, c);
    if (!keep)
        return;
    auto it = kept_.find(sql);
    if (it == kept_.end()) {
        if (kept_.size() >= kMostPrepared) {
            // Room for one more: the statement used longest ago goes, freed on the server with
            // the next exchange.
            const auto oldest =
                usedLongestAgo(kept_, [](const KeptOnServer& k) { return !k.parsing; });
            if (oldest != kept_.end()) {
                if (oldest->second.parsed)
                    pending_.push_back(
                        {Pending::Session,
                         QStringLiteral("DEALLOCATE ") + QString::fromLatin1(oldest->second.name)});
                kept_.erase(oldest);
            }
        }
        it = kept_
                 .emplace(sql,
                          KeptOnServer{QByteArrayLiteral("mv") + QByteArray::number(++keptNames_)})
                 .first;
    }
    KeptOnServer& k = it->second;
    k.lastUse = ++useCounter_;
    c.name = k.name;
    // Parsed with its first run; a second run in the same exchange finds it parsed by then.
    c.parse = !k.parsed && !k.parsing;
    if (c.parse)
        k.parsing = true;
}

std::unique_ptr<PgRows> Connection::exchange(std::vector<Pending> batch, const QString& lastSql,
                                             const QVariantList& lastValues, bool keepLast) {
    std::vector<PgLink::Command> commands;
    std::vector<const QString*> texts;
    commands.reserve(batch.size() + 1);
    for (const Pending& p : batch) {
        PgLink::Command c;
        commandFor(p.sql, p.values, p.kind == Pending::Statement && !p.values.isEmpty(), &c);
        // The session's settings are a part of their own: their failure stops nothing.
        c.ends = p.kind == Pending::Session || p.alone;
        commands.push_back(std::move(c));
        texts.push_back(&p.sql);
    }
    if (!lastSql.isEmpty()) {
        PgLink::Command c;
        commandFor(lastSql, lastValues, keepLast, &c);
        commands.push_back(std::move(c));
        texts.push_back(&lastSql);
    }
    if (commands.empty())
        return nullptr;
    countRoundTrips();
    std::vector<PgLink::Outcome> outcomes;
    QString broke;
    const bool answered = pg_->exchange(commands, &outcomes, &broke);
    for (size_t i = 0; i < commands.size(); ++i) {
        if (!commands[i].parse)
            continue;
        const auto k = kept_.find(*texts[i]);
        if (k != kept_.end()) {
            k->second.parsing = false;
            k->second.parsed = outcomes[i].parsed;
        }
    }
    if (!answered) {
        // The link broke: named by the first statement whose answer did not come.
        size_t at = 0;
        while (at + 1 < commands.size() && (outcomes[at].rows || outcomes[at].failed()))
            ++at;
        throw serverFailure(broke, *texts[at], QString());
    }
    // What waited, in turn: its failure, then its check; the failure of a part of its own is
    // thrown once the parts after it are through.
    std::optional<DbError> failedAlone;
    for (size_t i = 0; i < batch.size(); ++i) {
        PgLink::Outcome& o = outcomes[i];
        if (batch[i].kind == Pending::Session) {
            // A part of its own, whose failure stops nothing: what wants its answer has it when
            // it came.
            if (batch[i].done && o.error.isEmpty() && !o.skipped)
                batch[i].done(std::move(o.rows));
            continue;
        }
        if (!o.error.isEmpty()) {
            const DbError e = serverFailure(o.error, batch[i].sql, o.state);
            if (!batch[i].alone)
                throw e;
            if (!failedAlone)
                failedAlone = e;
            continue;
        }
        if (batch[i].done && !o.skipped)
            batch[i].done(std::move(o.rows));
    }
    if (failedAlone)
        throw *failedAlone;
    if (lastSql.isEmpty())
        return nullptr;
    PgLink::Outcome& o = outcomes.back();
    if (!o.error.isEmpty())
        throw serverFailure(o.error, lastSql, o.state);
    if (o.skipped || !o.rows)
        throw DbError(QStringLiteral("The statement gave no answer."), lastSql);
    return std::move(o.rows);
}

std::unique_ptr<PgRows> Connection::serverRows(const Statement& statement) {
    if (engine() != Engine::PostgreSQL)
        throw DbError(QStringLiteral("Only a PostgreSQL connection gives the server's rows."),
                      statement.sql);
    readyToSend(statement.sql);
    if (!remembered_.isEmpty() && !isRead(statement.sql))
        remembered_.clear();
    ++statements_;
    const QVariantList values = boundValues(statement.params, statement.sql);
    std::vector<Pending> batch = std::move(pending_);
    pending_.clear();
    beginPending_ = false;
    return exchange(std::move(batch), statement.sql, values, !values.isEmpty());
}

void Connection::serverRowsEach(const QList<Statement>& statements,
                                const std::function<void(int, const PgRows&)>& each) {
    if (statements.isEmpty())
        return;
    if (engine() != Engine::PostgreSQL || inTransaction())
        throw DbError(QStringLiteral("Statements that commit each on its own are run outside a "
                                     "transaction, on PostgreSQL."),
                      statements.constFirst().sql);
    readyToSend(statements.constFirst().sql);
    std::vector<Pending> batch = std::move(pending_);
    pending_.clear();
    for (qsizetype i = 0; i < statements.size(); ++i) {
        const Statement& s = statements.at(i);
        if (!remembered_.isEmpty() && !isRead(s.sql))
            remembered_.clear();
        ++statements_;
        Pending p{Pending::Statement, s.sql, boundValues(s.params, s.sql)};
        p.alone = true;
        p.done = [&each, i](std::unique_ptr<PgRows> rows) {
            if (rows)
                each(static_cast<int>(i), *rows);
        };
        batch.push_back(std::move(p));
    }
    exchange(std::move(batch), QString(), {}, false);
}

void Connection::sendPending() {
    if (pending_.empty() || engine() != Engine::PostgreSQL || !pg_ || !pg_->isOpen())
        return;
    std::vector<Pending> batch = std::move(pending_);
    pending_.clear();
    beginPending_ = false;
    exchange(std::move(batch), QString(), {}, false);
}

bool Connection::anyCheckPending() const {
    return std::any_of(pending_.cbegin(), pending_.cend(),
                       [](const Pending& p) { return p.kind == Pending::Statement && p.done; });
}

void Connection::dropTransactionPending() {
    pending_.erase(std::remove_if(pending_.begin(), pending_.end(),
                                  [](const Pending& p) { return p.kind != Pending::Session; }),
                   pending_.end());
    beginPending_ = false;
}

void Connection::executeLater(const QString& sql, const QVariantList& params,
                              std::function<void(int)> check) {
    if (engine() != Engine::PostgreSQL || !inTransaction() ||
        (params.isEmpty() && severalStatements(sql))) {
        const int changed = execute(sql, params);
        if (check)
            check(changed);
        return;
    }
    if (!isOpen())
        throw DbError(QStringLiteral("The database connection is not open."), sql);
    if (!remembered_.isEmpty() && !isRead(sql))
        remembered_.clear();
    ++statements_;
    Pending p{Pending::Statement, sql, boundValues(params, sql)};
    if (check)
        p.done = [check = std::move(check)](std::unique_ptr<PgRows> rows) {
            check(rows ? rows->rowsAffected() : 0);
        };
    pending_.push_back(std::move(p));
}

void Connection::queryLater(const Statement& statement, std::function<void(const RecordSet&)> use) {
    if (engine() != Engine::PostgreSQL || !inTransaction()) {
        use(query(statement));
        return;
    }
    if (!isOpen())
        throw DbError(QStringLiteral("The database connection is not open."), statement.sql);
    ++statements_;
    Pending p{Pending::Statement, statement.sql, boundValues(statement.params, statement.sql)};
    p.done = [this, statement, use = std::move(use)](std::unique_ptr<PgRows> rows) {
        Run r(std::move(rows));
        RecordSet rs;
        rs.connection_ = this;
        rs.sql_ = statement.sql;
        rs.params_ = statement.params;
        rs.take(r);
        use(rs);
    };
    pending_.push_back(std::move(p));
}

int Connection::execute(const QString& sql, const QVariantList& params) {
    if (needsOwnTransaction(sql)) {
        beginTransaction(Transaction::Plain);
        try {
            int changed;
            {
                Run r = run(sql, params);
                changed = r.rowsAffected();
            }
            commitTransaction();
            return changed;
        } catch (...) {
            rollbackTransaction();
            throw;
        }
    }
    Run r = run(sql, params);
    return r.rowsAffected();
}

void Connection::insertRows(const QString& head, const QString& row, int valuesPerRow,
                            const QVariantList& values) {
    const qsizetype rows = valuesPerRow > 0 ? values.size() / valuesPerRow : 0;
    // Nothing waits for their answer: inside a transaction they go with the next statement.
    for (qsizetype first = 0; first < rows; first += kRowsPerInsert) {
        const qsizetype count = std::min<qsizetype>(kRowsPerInsert, rows - first);
        QString sql = head;
        for (qsizetype i = 0; i < count; ++i)
            sql += i == 0 ? row : QStringLiteral(", ") + row;
        executeLater(sql, count == rows ? values
                                        : values.mid(first * valuesPerRow, count * valuesPerRow));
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

QList<RecordSet> Connection::queryEach(const QList<Statement>& statements) {
    QList<RecordSet> out(statements.size());
    if (engine() != Engine::PostgreSQL || statements.size() < 2) {
        for (qsizetype i = 0; i < statements.size(); ++i)
            out[i] = query(statements.at(i));
        return out;
    }
    readyToSend(statements.first().sql);
    std::vector<Pending> batch = std::move(pending_);
    pending_.clear();
    beginPending_ = false;
    for (qsizetype i = 0; i < statements.size(); ++i) {
        const Statement& s = statements.at(i);
        if (const RecordSet* kept = remembered(s.sql, s.params)) {
            out[i] = kept->clone();
            continue;
        }
        if (!remembered_.isEmpty() && !isRead(s.sql))
            remembered_.clear();
        ++statements_;
        Pending p{Pending::Statement, s.sql, boundValues(s.params, s.sql)};
        p.alone = !inTransaction();
        p.done = [this, &out, i, s](std::unique_ptr<PgRows> rows) {
            Run r(std::move(rows));
            RecordSet rs;
            rs.connection_ = this;
            rs.sql_ = s.sql;
            rs.params_ = s.params;
            rs.take(r);
            remember(s.sql, s.params, rs);
            out[i] = rs;
        };
        batch.push_back(std::move(p));
    }
    exchange(std::move(batch), QString(), {}, false);
    return out;
}

int Connection::forEach(const Statement& statement, const std::function<void(const Row&)>& each) {
    Run r = runForward(statement.sql, statement.params);
    Row row(r);
    int n = 0;
    while (r.next()) {
        each(row);
        ++n;
    }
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
    if (r.next() && !r.value(0).isNull())
        return r.value(0);
    return fallback;
}

qint64 Connection::insertReturningId(const QString& insertSql, const QVariantList& params,
                                     const QString& keyColumn) {
    const auto insert = [&] {
        Run r = run(insertSql + QStringLiteral(" RETURNING ") + keyColumn, params);
        if (!r.next())
            throw DbError(QStringLiteral("The insert gave back no key."), insertSql);
        return r.value(0).toLongLong();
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
    if (engine() == Engine::SQLite) {
        try {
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
        } catch (...) {
            saving_ = false;
            throw;
        }
    } else {
        if (!isOpen())
            throw DbError(QStringLiteral("The database connection is not open."),
                          QStringLiteral("BEGIN"));
        // The BEGIN goes with the transaction's first statement, in its round trip.
        pending_.push_back({Pending::Begin, QStringLiteral("BEGIN")});
        beginPending_ = true;
    }
    setDepth(transactionDepth_, 1);
    ++transactionsBegun_;
    watched_ = kind == Transaction::Save && engine() == Engine::PostgreSQL;
    heldLocks_.clear();
    // For this transaction alone: the session's lock wait is back at its end.
    if (longWait && engine() == Engine::PostgreSQL)
        pending_.push_back(
            {Pending::Statement,
             QStringLiteral("SET LOCAL lock_timeout = %1").arg(timeoutSeconds_ * 1000)});
}

bool Connection::commitTransaction() {
    if (transactionDepth_ == 0)
        throw DbError(QStringLiteral("No transaction is open."), QStringLiteral("COMMIT"));
    const bool server = engine() == Engine::PostgreSQL;
    const bool stepsHere = !working_ && std::any_of(commitSteps().cbegin(), commitSteps().cend(),
                                                    [server](const Named<RegisteredStep>& s) {
                                                        return !server || !s.value.sqliteOnly;
                                                    });
    if (stepsHere && server)
        sendPendingBeforeCommit();
    try {
        if (!working_)
            for (const Named<RegisteredStep>& step : commitSteps())
                if (!server || !step.value.sqliteOnly)
                    step.value.step(*this);
    } catch (...) {
        rollbackTransaction();
        throw;
    }
    if (server)
        return commitOnServer();
    const bool saving = saving_;
    watched_ = false;
    saving_ = false;
    countRoundTrips();
    if (db_.commit()) {
        setDepth(transactionDepth_, 0);
        return false;
    }
    const QSqlError error = db_.lastError();
    setDepth(transactionDepth_, 0);
    countRoundTrips();
    db_.rollback();
    throw DbError::fromEngine(engine(), error.text(), QStringLiteral("COMMIT"),
                              error.nativeErrorCode(), saving);
}

void Connection::sendPendingBeforeCommit() {
    try {
        sendPending();
    } catch (const DbError&) {
        const bool lost = connectionLost();
        const bool watched = watched_;
        rollbackTransaction();
        if (!lost || !watched)
            throw;
        // Lost before the COMMIT was sent: the server rolls the transaction back.
        reopen();
        throw CommitLost(CommitOutcome::NotCommitted, LostCommit{});
    } catch (...) {
        rollbackTransaction();
        throw;
    }
}

bool Connection::commitOnServer() {
    const bool watched = watched_;
    if (beginPending_) {
        watched_ = false;
        // Nothing of the transaction has gone to the server: nothing is to be committed.
        dropTransactionPending();
        saving_ = false;
        setDepth(transactionDepth_, 0);
        return false;
    }
    // The save's token, written in the transaction itself so that its COMMIT carries it (none
    // when the transaction wrote nothing). The row's key is the server's, given when its row is
    // made: ahead of the first save on a connection a clerk logged on through
    // (keySaveTokenAhead), else by this server process's first save, whose token then goes before
    // the COMMIT, so that the key is in hand should the COMMIT be lost. Once the key is known the
    // token goes with the COMMIT, in its round trip. A statement's check sees its answer before
    // the COMMIT is sent.
    const qint64 key = saveKey_;
    const qint64 token = watched ? randomKey() : 0;
    const bool checks = anyCheckPending();
    std::optional<LostCommit> commit;
    bool tokenAnswered = false;
    if (watched) {
        Pending write{Pending::Statement, QLatin1String(kWriteSaveToken),
                      boundValues({token}, QLatin1String(kWriteSaveToken))};
        write.done = [&commit, &tokenAnswered, token, this](std::unique_ptr<PgRows> rows) {
            tokenAnswered = true;
            if (!rows || rows->rowCount() == 0)
                return;
            commit = LostCommit{rows->value(0, 0).toLongLong(), token,
                                rows->value(0, 1).toLongLong(), rows->value(0, 2).toInt()};
            saveKey_ = commit->sessionKey;
            saveTokenWritten_ = true;
        };
        pending_.push_back(std::move(write));
    }
    // A connection lost on the way is told as a save not committed (watched_ still set).
    if (checks || (watched && key == 0))
        sendPendingBeforeCommit();
    watched_ = false;
    std::vector<Pending> batch = std::move(pending_);
    pending_.clear();
    saving_ = false;
    try {
        exchange(std::move(batch), QStringLiteral("COMMIT"), {}, false);
        setDepth(transactionDepth_, 0);
        return false;
    } catch (const DbError&) {
        if (!connectionLost()) {
            // Refused: the transaction ends without what it wrote.
            rollbackTransaction();
            throw;
        }
        setDepth(transactionDepth_, 0);
        if (!watched)
            throw;
    }
    // The connection was lost with the COMMIT sent, or about to be: the server is asked whether
    // the save's token is there. A transaction that wrote nothing leaves the database as a commit
    // would have.
    if (tokenAnswered && !commit)
        return true;
    const LostCommit asked = commit.value_or(LostCommit{key, token, 0, backendPid_});
    const CommitOutcome outcome = outcomeOf(asked);
    if (outcome == CommitOutcome::Committed)
        return true;
    throw CommitLost(outcome, asked);
}

void Connection::rollbackTransaction() {
    if (transactionDepth_ == 0)
        return;
    if (engine() == Engine::SQLite) {
        countRoundTrips();
        db_.rollback();
    } else if (beginPending_) {
        // Nothing of it was sent: nothing is on the server to roll back.
        dropTransactionPending();
    } else {
        dropTransactionPending();
        if (pg_ && !pg_->lost()) {
            pg_->finishStream();
            std::vector<Pending> batch = std::move(pending_);
            pending_.clear();
            try {
                exchange(std::move(batch), QStringLiteral("ROLLBACK"), {}, false);
            } catch (const DbError&) {
                // A server gone rolls it back itself.
            }
        }
    }
    setDepth(transactionDepth_, 0);
    watched_ = false;
    saving_ = false;
}

bool Connection::connectionLost() {
    if (name_.isEmpty() || engine() != Engine::PostgreSQL)
        return false;
    return !pg_ || pg_->lost();
}

bool Connection::anyStatementLentOut() const {
    if (pg_ && pg_->streaming())
        return true;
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
    closeEngine();
    bool opened = openEngine();
    if (opened) {
        try {
            startSession();
            if (resume_) {
                try {
                    resume_(*this);
                } catch (const DbError&) {
                    // Not taken up: the new session acts for nobody.
                }
                keySaveTokenAhead();
            }
            lastError_.clear();
        } catch (const DbError& e) {
            lastError_ = e.message();
            closeEngine();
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
                if (commit.backendPid > 0 && commit.transactionId != 0)
                    scalar(
                        QStringLiteral("SELECT pg_terminate_backend(pid) FROM pg_stat_activity "
                                       "WHERE pid = ? AND backend_xid::text = ?"),
                        {commit.backendPid, QString::number(commit.transactionId & 0xFFFFFFFFLL)});
                // A COMMIT lost with the token sent beside it has no transaction number: the row
                // is written by the lost session's process alone, so the process that holds it
                // is that one, still in the lost transaction.
                else if (commit.backendPid > 0)
                    scalar(QStringLiteral("SELECT pg_terminate_backend(pid) FROM pg_stat_activity "
                                          "WHERE pid = ? AND pid <> pg_backend_pid() AND "
                                          "backend_xid IS NOT NULL"),
                           {commit.backendPid});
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
