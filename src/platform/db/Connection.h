#pragma once

#include <QList>
#include <QSqlDatabase>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>

#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <unordered_map>
#include <utility>
#include <vector>

#include "platform/db/RecordSet.h"
#include "platform/db/Transaction.h"

#include <QSqlQuery> // the kept statements own theirs, so the type must be complete here

class QTimer;

class QSqlError;

namespace db {

class PgLink;
class PgRows;
class RecordSet;
class Row;
struct Statement;

enum class Engine { SQLite, PostgreSQL };

QString engineName(Engine engine);
// "sqlite" / "postgresql" (any case); false when the text names no engine.
bool engineFromName(const QString& name, Engine* engine);

// Where a connection goes. SQLite needs only `database` (the file path); PostgreSQL takes host
// (a name or a socket folder), port, database and user, and how the connection is encrypted:
// `sslMode` one of libpq's (disable, allow, prefer, require, verify-ca, verify-full; empty: its
// default, prefer, which never checks the server), `sslRootCert` the file of the root
// certificate that verify-ca and verify-full check the server's certificate against (empty:
// libpq's own, ~/.postgresql/root.crt). A server that other workstations reach over the network
// is verify-full's: the connection then goes only to the server the certificate names. No
// password is ever kept here: the engine's own password file or peer authentication serves.
// `backupFolder`: the folder of this workstation that its backups of a shared server's database
// go to (its connection entry names it: every workstation keeps its own, see backupDeviceFile);
// empty: the folder of the backup device's own path.
struct ConnectionSettings {
    Engine engine = Engine::SQLite;
    QString database;
    QString host;
    int port = 5432;
    QString user;
    QString sslMode;
    QString sslRootCert;
    QString backupFolder;

    // Reads "host=... port=... dbname=... user=... sslmode=... sslrootcert=..." (libpq style) for
    // PostgreSQL.
    static ConnectionSettings fromPostgresText(const QString& text);
};

// The sslmode values libpq knows.
const QStringList& sslModes();
// Why `settings` cannot be used to connect: an sslmode libpq does not know, or a root
// certificate that is not a readable file. Empty when they can.
QString sslProblem(const ConnectionSettings& settings);

// A database error that no caller expected: the statement, what the engine said, and the
// engine's own error code (PostgreSQL's SQLSTATE, SQLite's result code) when it gave one.
class DbError : public std::runtime_error {
public:
    // How a statement was stopped rather than refused: the wait for a lock another connection
    // holds ran out (or the server broke a deadlock), the statement ran past the command
    // time-out, or the connection to the server was lost (nothing of an open transaction was
    // committed; the next statement outside one opens the connection again).
    enum class Stop { None, LockWait, TimedOut, ConnectionLost };

    DbError(const QString& message, const QString& sql, const QString& nativeCode = QString());
    // What `engine` said of a failed statement. A stop is told in the program's own words
    // (`saving`: inside a Save transaction), what the engine said kept as serverText().
    static DbError fromEngine(Engine engine, const QString& text, const QString& sql,
                              const QString& nativeCode, bool saving);
    // A statement whose connection was lost, told in the program's words (`saving`: inside a
    // Save transaction, so nothing of the save was stored), what the driver said kept as
    // serverText().
    static DbError connectionLost(const QString& text, const QString& sql, bool saving);
    const QString& message() const { return message_; }
    const QString& sql() const { return sql_; }
    const QString& nativeCode() const { return nativeCode_; }
    const QString& serverText() const { return serverText_; }
    Stop stop() const { return stop_; }
    // A stop is no fault of the program nor of the entry: its words are shown as they stand,
    // and the user tries again in a moment.
    bool isStop() const { return stop_ != Stop::None; }
    bool isConnectionLost() const { return stop_ == Stop::ConnectionLost; }
    // The statement would have stored a second row under a unique index: a number another
    // workstation took first, for instance.
    bool isUniqueViolation() const;

private:
    QString message_;
    QString sql_;
    QString nativeCode_;
    QString serverText_;
    Stop stop_ = Stop::None;
};

// The words of a stopped statement: a save that waited its time for another workstation's
// lock, any other statement that did, and one that ran past the command time-out.
inline const QString kSaveWaitedTooLong = QStringLiteral(
    "This Record Is Being Saved At Another Workstation. Please Try Again In A Moment.");
inline const QString kWaitedTooLong =
    QStringLiteral("Another Workstation Is Saving What This Needs. Please Try Again In A Moment.");
inline const QString kAnsweredTooLate = QStringLiteral(
    "The Database Took Too Long To Answer, So It Was Stopped. Please Try Again In A Moment.");
// The words of a lost connection: a save's, lost before its COMMIT (or at it, not committed),
// and any other statement's.
inline const QString kLostNothingSaved =
    QStringLiteral("The Connection To The Server Was Lost: Nothing Was Saved. Please Try Again.");
inline const QString kConnectionLost =
    QStringLiteral("The Connection To The Server Was Lost. Please Try Again.");

// The one connection of the program. Every statement takes bound parameters ('?' placeholders):
// typed text never becomes SQL text. Numbers bind as numbers, dates as QDate, empty choices as a
// null QVariant, check boxes as 1/0. Fractional numbers are bound with 4 decimals, as amounts
// are stored; a number that is not finite (NaN, infinity) is never bound: the statement throws
// DbError instead. A failed statement throws DbError.
class Connection {
public:
    Connection();
    ~Connection();
    Connection(const Connection&) = delete;
    Connection& operator=(const Connection&) = delete;

    // Opens the connection; false with lastError() on failure.
    bool open(const ConnectionSettings& settings);
    // Opens a connection that only reads beside the program's own one (a listing read on a
    // thread of its own): it neither takes SQLite's statistics nor tidies anything up, on
    // opening or closing, as the program's own connection does that.
    bool openReader(const ConnectionSettings& settings);
    // Opens an SQLite file of the database layer's own work that is not the program's database (a
    // restore's working files, which another database may be attached to), as a reader opens: its
    // journal kept in memory, nothing waited for the disk (the file is thrown away when the work
    // fails), and none of the commit steps (Transaction.h), which are the program's database's, at
    // its commits. Another connection may open the same file so while this one is open.
    bool openWorkingFile(const QString& path);
    void close();
    bool isOpen() const;

    Engine engine() const { return settings_.engine; }
    const ConnectionSettings& settings() const { return settings_; }
    QSqlDatabase& database() { return db_; }
    QString lastError() const { return lastError_; }
    // PostgreSQL, after a failed opening: the server asked for a password and this workstation
    // had none to give (no line of the password file for the server and role), or the one it gave
    // was refused.
    bool passwordMissing() const { return passwordMissing_; }
    bool passwordRefused() const { return passwordRefused_; }

    // Seconds a statement may run (SQLite: how long to wait for a lock held elsewhere;
    // PostgreSQL: statement_timeout). 0 means no limit. Set before the connection opens, it is
    // taken with the opening (on PostgreSQL with the server session's start, no statement).
    void setCommandTimeout(int seconds);
    int commandTimeout() const { return timeoutSeconds_; }

    // Seconds a statement waits for a lock that another connection holds (another
    // workstation's save, its record, its products, SQLite's write lock) before it is stopped
    // with DbError::Stop::LockWait: a clerk is told in a few seconds, never left at a window
    // that does not answer. Within the command time-out; a Transaction::Long waits as long as
    // that. PostgreSQL: the session's lock_timeout, sent with its start-up as the command
    // time-out is (no statement of its own), and set on the open session when changed after the
    // opening; SQLite: the busy wait for the write lock, which every transaction takes at its
    // start.
    static constexpr int kLockWaitSeconds = 5;
    void setLockWait(int seconds);
    int lockWait() const { return lockWaitSeconds_; }

    // Runs a statement that returns no rows; the number of rows it changed.
    int execute(const QString& sql, const QVariantList& params = {});
    // Runs a query and reads all its rows into memory.
    RecordSet query(const QString& sql, const QVariantList& params = {});
    RecordSet query(const Statement& statement);
    // Reads several queries as query() reads each, the rows of each in their order: on
    // PostgreSQL all in one round trip (outside a transaction each in a transaction of its own).
    // The first failure throws.
    QList<RecordSet> queryEach(const QList<Statement>& statements);
    // Reads a query forward only, one row at a time, keeping none: `each` sees every row once.
    // The number of rows read. For results too large to hold (listings, exports). `each` runs no
    // statement of its own on this connection: PostgreSQL streams the rows over it.
    int forEach(const Statement& statement, const std::function<void(const Row&)>& each);
    // The first column of the first row, or `fallback` when there is no row or it is NULL.
    QVariant scalar(const QString& sql, const QVariantList& params = {},
                    const QVariant& fallback = QVariant());
    // Runs an INSERT and returns the identity key the database gave the new row.
    qint64 insertReturningId(const QString& insertSql, const QVariantList& params,
                             const QString& keyColumn);
    // Inserts rows in their order, as few statements as it takes (inside a transaction on
    // PostgreSQL they go with the next statement, as executeLater sends them): `head` ("INSERT
    // INTO t (a, b, c) VALUES "), `row` the text of one row with its placeholders ("(?, ?, ?)"),
    // `values` every row's values one row after the other, `valuesPerRow` of them each. At most
    // kRowsPerInsert rows a statement. Nothing for no rows.
    void insertRows(const QString& head, const QString& row, int valuesPerRow,
                    const QVariantList& values);
    static constexpr int kRowsPerInsert = 500;

    // Inside a transaction on PostgreSQL, a statement whose answer nothing waits for (a lock
    // taken, rows written whose keys are known): it goes to the server with the next statement
    // that is waited for, or with the COMMIT, in the same round trip (as the transaction's BEGIN
    // does). `check`, when given, is handed the number of rows the statement changed once it has
    // run, and may refuse (throw): from the statement that sent it, still inside the transaction,
    // before any later statement's answer is used; a statement with a check never goes with the
    // COMMIT itself. A failed statement throws DbError there in the same way. Anywhere else
    // (SQLite, no transaction) it runs at once, and `check` with it.
    void executeLater(const QString& sql, const QVariantList& params = {},
                      std::function<void(int changed)> check = {});
    // The same for a read whose rows are wanted later: `use` is handed them once it has run (it
    // may refuse, as a check does).
    void queryLater(const Statement& statement, std::function<void(const RecordSet&)> use);
    // PostgreSQL: the whole result of a statement sent with what waits for it, its values bound as
    // every statement's, for the raw reads (RawRows.h), which take its cells as libpq gives them.
    std::unique_ptr<PgRows> serverRows(const Statement& statement);
    // The same for statements sent at once outside a transaction, each a transaction of its own
    // committed before the next one runs: `each` sees the result of every one that ran well, in
    // their order, and the first failure is thrown after them.
    void serverRowsEach(const QList<Statement>& statements,
                        const std::function<void(int, const PgRows&)>& each);
    // Sends what waits to go with the next statement now (the BEGIN, the statements of
    // executeLater and queryLater), their checks run: a caller that needs them done before it
    // goes on (or another way of sending, the engine's own handle).
    void sendPending();

    bool inTransaction() const { return transactionDepth_ > 0; }
    // The open transaction's number, one of its own for each transaction begun on the connection;
    // 0 outside one.
    quint64 transactionNumber() const { return inTransaction() ? transactionsBegun_ : 0; }
    // The number series' locks the open transaction holds (db::lockNumberSeries), each by a name
    // of the series; forgotten when the next transaction begins.
    void noteHeldLock(const QString& lock) { heldLocks_ << lock; }
    bool holdsLock(const QString& lock) const {
        return inTransaction() && heldLocks_.contains(lock);
    }

    // PostgreSQL: what the server session holds for as long as this connection lasts (the
    // employee the login logged it on as): `resume` runs on the session opened again after this
    // one was lost, to take it up there, and `release` when the connection closes, to let it go.
    // The connection is then the one its clerk saves through: its save token's row is made with
    // its next statement, ahead of the first save (again on a session opened anew).
    // Both send their values bound out of sight of the server's other sessions (readRaw), as they
    // may carry the session's secrets; a failure of either (a DbError) leaves the session without
    // it. Opening the connection anew forgets them, as does releaseSession(). `signOfLife`, when
    // given, is sent `every` (a minute) while the session is kept, whenever the connection is idle
    // then (no transaction open, no rows being read, not lost), from the program's main thread:
    // the server learns that the session's program still runs, so that one whose program has
    // ended acts for nobody minutes later whether or not anything else happened meanwhile.
    using SessionResume = std::function<void(Connection&)>;
    static constexpr std::chrono::milliseconds kSignOfLifeEvery = std::chrono::minutes(1);
    void keepSession(SessionResume resume, const Statement& release,
                     const Statement& signOfLife = Statement(),
                     std::chrono::milliseconds every = kSignOfLifeEvery);
    // Runs the kept `release` now (when the connection is open and not lost) and forgets both.
    void releaseSession();

    // PostgreSQL: the server is gone from under the connection (closed, reset, restarted). A
    // connection found lost outside a transaction is opened again before its next statement.
    bool connectionLost();
    // Opens the lost connection again with the same settings and command time-out; the
    // statements are prepared again as they are run. False with lastError() when the server
    // cannot be reached; nothing is opened again while a statement's rows are being read.
    bool reopen();
    // Whether the transaction of a lost COMMIT was committed: opens the connection again and reads
    // the token the transaction wrote, once the transaction's old server process no longer holds
    // it (a process still waiting for the COMMIT is ended), within the command time-out (at most
    // kLongestCommitLookUp seconds). Unknown when the server could not be reached or gave no
    // answer in that time. Called outside a transaction.
    CommitOutcome outcomeOf(const LostCommit& commit);
    static constexpr int kLongestCommitLookUp = 30;

    // Statements run on this connection so far (what a test counts to see a window's cost).
    qint64 statementCount() const { return statements_; }

    // The round trips to the server so far: every time the program sends and then waits for the
    // answer. On PostgreSQL each exchange: a statement run with what went with it (its parse the
    // first time it runs on the connection, the transaction's BEGIN, the statements of
    // executeLater, the COMMIT with the last), a ROLLBACK, and the opening's exchanges as the
    // server sees them (its start-up packet, a password's challenge and answer); on SQLite, where
    // no server is in between, each statement run and each transaction step. What a statement
    // sent by other means than run() costs (a raw read, a copy) is counted by its sender through
    // countRoundTrips, so this one count holds every way the connection is used.
    qint64 roundTrips() const { return roundTrips_; }
    void countRoundTrips(qint64 trips = 1);
    // The round trips of every connection of the program so far, those reading a report's rows
    // or a search list's on threads of their own included.
    static qint64 roundTripsOfAll();

    // Forgets the statements prepared so far (after the database was replaced under them).
    void clearPreparedStatements();

    // While one is open, a read (query or scalar, a SELECT or WITH) that the scope read before with
    // the same statement and values gives the rows it read then and sends nothing: what the parts
    // of one report build each ask for (the session's months, the cash accounts, a unit's account)
    // is read once a build. Any other statement forgets what was read, and so does the end of the
    // outermost scope. For a build that only reads; a forward read (forEach) and a read of more
    // than kMostRememberedRows rows are never kept.
    class ReadsOnce {
    public:
        explicit ReadsOnce(Connection& connection);
        ~ReadsOnce();
        ReadsOnce(const ReadsOnce&) = delete;
        ReadsOnce& operator=(const ReadsOnce&) = delete;

    private:
        Connection& connection_;
    };
    static constexpr int kMostRememberedRows = 64;
    // Whether a ReadsOnce scope is open: a read asked ahead of those that want it is kept for them.
    bool remembersReads() const { return readsOnce_ > 0; }

    // The engine's own handle (SQLite's sqlite3* under Qt's driver, the PGconn* of the program's
    // own link to PostgreSQL), for what the connection does not offer: the online backup, the
    // raw reads of RawRows.h, a copy. What waits to go with the next statement is sent first. Null
    // when the connection is not open.
    void* nativeHandle();

private:
    friend class Transaction;
    friend class RecordSet;
    friend class RowStream;

    // A statement with values is prepared once and kept, up to kMostPrepared of them, so that
    // running it again costs neither SQLite's compilation (with its triggers) nor PostgreSQL's
    // parse. One run lends it out; the statement is reset when the run ends, so no half-read
    // result keeps a snapshot of the database open. A statement that is lent out already (the
    // same text run again while its rows are read) is prepared anew.
    struct Prepared {
        std::unique_ptr<QSqlQuery> query;
        bool busy = false;
        quint64 lastUse = 0;
    };
    // PostgreSQL: a statement kept on the server under a name of its own, parsed with its first
    // run; `parsing` while an exchange that parses it is being assembled or sent.
    struct KeptOnServer {
        QByteArray name;
        bool parsed = false;
        bool parsing = false;
        quint64 lastUse = 0;
    };

public:
    // The rows of one run of a statement, read forward: over SQLite's statement, or PostgreSQL's
    // result (whole, or streamed a row at a time).
    class Run : public RowCursor {
    public:
        Run(QSqlQuery* query, bool* busy);
        explicit Run(std::unique_ptr<QSqlQuery> own);
        explicit Run(std::unique_ptr<PgRows> rows);
        // Rows streamed from `link`, the first result (perhaps the end) given.
        Run(PgLink* link, std::unique_ptr<PgRows> first, QString sql, bool saving);
        Run(Run&& other) noexcept;
        Run(const Run&) = delete;
        Run& operator=(const Run&) = delete;
        Run& operator=(Run&&) = delete;
        ~Run() override;
        bool next() override;
        int fieldCount() const override;
        QString fieldName(int index) const override;
        QVariant value(int index) const override;
        int rowsAffected() const;

    private:
        QSqlQuery* query_ = nullptr;
        bool* busy_ = nullptr;
        std::unique_ptr<QSqlQuery> own_;
        std::unique_ptr<PgRows> rows_;
        int row_ = -1;
        PgLink* stream_ = nullptr; // streamed from this link while not null
        QString sql_;
        bool saving_ = false;
    };

private:
    static constexpr size_t kMostPrepared = 100;

    bool openAs(const ConnectionSettings& settings, bool reader);
    // Opens the database (Qt's driver for SQLite, the program's own link for PostgreSQL); false
    // with lastError().
    bool openEngine();
    void closeEngine();
    // PostgreSQL: the session's settings as the start-up packet carries them (libpq's connection
    // keywords and their values).
    QList<std::pair<QByteArray, QByteArray>> startupOptions() const;
    // PostgreSQL: a wait of the open session (statement_timeout, lock_timeout) set anew.
    void sendWait(const QString& setting, int ms);
    // The connection open again where it was lost outside a transaction, and free to send;
    // DbError naming `sql` when it is not.
    void readyToSend(const QString& sql);
    Run run(const QString& sql, const QVariantList& params);
    // PostgreSQL: the statement sent with what waits for it, its answer read; `forward`: its rows
    // streamed a row at a time.
    Run runOnServer(const QString& sql, const QVariantList& params, bool forward);
    // A statement read forward (a row at a time on PostgreSQL, where nothing else runs on the
    // connection meanwhile).
    Run runForward(const QString& sql, const QVariantList& params);
    // What waits to be sent on PostgreSQL, in its order: the settings of the session and the
    // save token's row made ahead (a part of its own each, whose failure stops nothing after it;
    // `done`, when given, sees its answer when it came), the BEGIN, the statements of executeLater
    // and queryLater with their checks.
    struct Pending {
        enum Kind { Session, Begin, Statement } kind = Statement;
        QString sql;
        QVariantList values{};
        std::function<void(std::unique_ptr<PgRows>)> done{};
        // Its failure stops nothing sent after it (a read outside a transaction).
        bool alone = false;
    };
    // The statement as the link sends it, its kept name taken (parsed with this exchange when it
    // is not on the server yet).
    void commandFor(const QString& sql, const QVariantList& values, bool keep, void* command);
    // Sends `batch` (what waits, then `last`) in one exchange; the answer of `last`. The checks
    // of what waited are run, the first failure thrown. `lastSql` empty: nothing of its own.
    std::unique_ptr<PgRows> exchange(std::vector<Pending> batch, const QString& lastSql,
                                     const QVariantList& lastValues, bool keepLast);
    bool anyCheckPending() const;
    // Forgets what waits of the open transaction (BEGIN not sent: nothing is on the server).
    void dropTransactionPending();
    // A write outside a transaction on SQLite, while commit steps are registered: run as a
    // transaction of its own, so that the steps run at its end.
    bool needsOwnTransaction(const QString& sql) const;
    QSqlQuery* preparedFor(const QString& sql, bool** busy);
    // A failed statement as DbError, a stop (a lost connection too) in its words.
    [[noreturn]] void fail(const QSqlError& error, const QString& sql);
    // What the server said of a failed statement as DbError (a lost connection in its words).
    DbError serverFailure(const QString& text, const QString& sql, const QString& state);
    // SQLite: how long a statement waits for the write lock, in milliseconds (`longWait`: for
    // the begin of a Transaction::Long).
    void applyBusyWait(bool longWait);
    void beginTransaction(Transaction::Kind kind);
    // True when the connection was lost at the COMMIT of a watched transaction and the
    // transaction was found committed; CommitLost when it was not, or that could not be learnt.
    bool commitTransaction();
    // PostgreSQL: what waits, the save's token and the COMMIT (see its definition).
    bool commitOnServer();
    // PostgreSQL: what waits sent ahead of the COMMIT (its checks run, the commit steps see it);
    // a failure rolls the transaction back, a connection lost then is no COMMIT lost.
    void sendPendingBeforeCommit();
    void rollbackTransaction();
    // The settings a session of the program starts with (SQLite's journal and cache; PostgreSQL's
    // come with its start-up).
    void startSession();
    // The token committed in the save token row `sessionKey` (0 when none was), or nothing while
    // a transaction that is not yet over holds the row.
    std::optional<qint64> committedToken(qint64 sessionKey);
    bool anyStatementLentOut() const;

    QSqlDatabase db_;
    QString name_;
    ConnectionSettings settings_;
    QString lastError_;
    bool passwordMissing_ = false;
    bool passwordRefused_ = false;
    int timeoutSeconds_ = 0;
    int lockWaitSeconds_ = kLockWaitSeconds;
    int transactionDepth_ = 0;
    quint64 transactionsBegun_ = 0;
    bool watched_ = false; // the open transaction is a save whose lost COMMIT is looked up
    bool saving_ = false;  // a Save transaction is open, or beginning
    QStringList heldLocks_;
    // PostgreSQL, a connection that saves: its server process's row of sys_SaveTokens made, and
    // its key learnt, with the next statement, so that the first save sends its token with its
    // COMMIT as every later one does (sys_KeySaveToken). Nothing when the key is known already.
    void keySaveTokenAhead();
    // PostgreSQL: whether a save of this server session has written its row of sys_SaveTokens
    // (the server keys the row, anew for every server process, so a look-up of a session lost
    // earlier never reads a later session's token).
    bool saveTokenWritten_ = false;
    qint64 saveKey_ = 0; // that row's key, once the row is made (ahead of the first save, or by it)
    int backendPid_ = 0; // the server process of the session
    bool reopening_ = false;
    bool reader_ = false;  // openReader
    bool working_ = false; // openWorkingFile: no commit steps, the journal in memory
    // keepSession: taken up again after a reopen, let go at the close; its sign of life, and the
    // timer that sends it.
    SessionResume resume_;
    std::unique_ptr<Statement> release_;
    std::unique_ptr<Statement> signOfLife_;
    std::unique_ptr<QTimer> lifeTimer_;
    void giveSignOfLife();
    qint64 statements_ = 0;
    qint64 roundTrips_ = 0;
    // The reads of the open ReadsOnce scopes.
    struct Remembered {
        QString sql;
        QVariantList params;
        std::shared_ptr<RecordSet> rows;
    };
    int readsOnce_ = 0;
    QList<Remembered> remembered_;
    // The rows remembered for the read, if any; and the read to remember.
    const RecordSet* remembered(const QString& sql, const QVariantList& params) const;
    void remember(const QString& sql, const QVariantList& params, const RecordSet& rows);
    std::unordered_map<QString, Prepared> prepared_;
    quint64 useCounter_ = 0;
    // PostgreSQL: the program's own link, what waits to go with the next statement, the statements
    // kept on the server, and the BEGIN of the open transaction still to be sent.
    std::unique_ptr<PgLink> pg_;
    std::vector<Pending> pending_;
    std::unordered_map<QString, KeptOnServer> kept_;
    quint64 keptNames_ = 0;
    bool beginPending_ = false;
};

// The program's one connection (the frame sets it after login; tests set it per test).
extern Connection* gConnection;
// The one connection; DbError "The database connection is not open." when there is none.
Connection& current();

// The values of a statement as every statement of Connection binds them: fractions to 4
// decimals, flags as 1/0, date-times as text, empty values as NULL. DbError, naming `sql`, for a
// number that is not finite.
QVariantList boundValues(const QVariantList& params, const QString& sql);

// The value to bind for a choice that may be empty: NULL when `id` is 0 or less.
QVariant nullIfZero(qint64 id);
// The value to bind for a free text that may be empty: trimmed, NULL when empty.
QVariant nullIfEmpty(const QString& text);

} // namespace db
