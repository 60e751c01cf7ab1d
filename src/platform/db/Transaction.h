#pragma once

#include "platform/db/Statement.h"

#include <QList>
#include <QString>
#include <QtGlobal>

#include <functional>
#include <stdexcept>

namespace db {

class Connection;
class DbError;
class RecordSet;

// A step of every commit: what the program does in each transaction just before it commits, on
// every connection, for what the database cannot do by itself at a commit (SQLite has no triggers
// at commit: the ledger folds the lines a transaction queued into its totals here). A step that
// throws fails the commit, and the transaction is rolled back. On SQLite a write outside a
// transaction (INSERT, UPDATE, DELETE or REPLACE run through execute or insertReturningId) is
// run as a transaction of its own, so that it ends with the steps as well. Steps register once
// per program, before the first connection opens (the libraries that need one register it when
// the program starts); each runs on whatever engine, and does nothing where it has nothing to do.
// On PostgreSQL what the transaction left to go with a later statement (Connection::executeLater)
// is sent before the steps run, so that they see the transaction as its statements left it; a
// step of SQLite alone (`sqliteOnly`) is not run there, and sends nothing for it.
using CommitStep = std::function<void(Connection&)>;
void registerCommitStep(const QString& name, CommitStep step, bool sqliteOnly = false);

// What a save's transaction wrote of itself just before its COMMIT, and where it ran: what tells,
// after a COMMIT whose connection was lost, whether it was committed. The token is a row of the
// save's own (sys_SaveTokens, one row per server session of a connection), so the answer holds
// across a restart of the server, which may hand the transaction's number to another one.
struct LostCommit {
    qint64 sessionKey = 0;    // the row of the connection's server session
    qint64 token = 0;         // what the save wrote into it, random
    qint64 transactionId = 0; // the transaction's number on the server, and
    int backendPid = 0;       // its server process: to end that process while it still waits
};

// What became of a COMMIT whose connection was lost.
enum class CommitOutcome { Committed, NotCommitted, Unknown };

// One transaction on the one connection. The guard rolls back unless commit() was called, so an
// exception or an early return leaves nothing written. Shared procedures never open one: they
// work inside their caller's.
//
// On SQLite every transaction takes the database's write lock at its start (BEGIN IMMEDIATE):
// a transaction may always write, and a busy database makes it wait at its start instead of
// failing at its first write. commit() runs the commit steps first.
//
// A Save transaction (a document or record saved, updated or deleted, with its postings) writes,
// on PostgreSQL and only when it wrote anything else, a random token into its connection's row of
// sys_SaveTokens just before its COMMIT (sent with the COMMIT, in its round trip). When the
// connection is lost at that COMMIT the transaction may or may not have been committed: commit()
// then opens the connection again and reads the row, once no transaction of the lost session can
// still commit. Committed: commit() returns, and foundCommitted() says the user must be told the
// save did land. Not committed, or no answer: commit() throws CommitLost. A Save that wrote nothing
// leaves the database as a commit would have: a lost COMMIT of it is found committed when the
// token's answer came, not committed otherwise (nothing was saved either way). SQLite is embedded,
// no connection to lose there.
//
// On PostgreSQL the BEGIN goes with the transaction's first statement and the COMMIT with its
// last (the token, and what Connection::executeLater left to go with it), each in that statement's
// round trip; a transaction that sent no statement sends neither.
//
// A transaction waits for another connection's lock (SQLite's write lock at its start; a row, a
// number series or a product on PostgreSQL) at most Connection::lockWait() seconds, and is then
// stopped in words (DbError::Stop::LockWait), nothing of it written. A Long transaction waits as
// long as the command time-out: the schema's steps, which a second workstation opening the same
// older database waits behind while the first runs them, however long they take.
class Transaction {
public:
    enum Kind { Plain, Save, Long };
    explicit Transaction(Connection& connection, Kind kind = Plain);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    void commit();
    void rollback();
    bool isActive() const { return active_; }
    // The connection was lost at the COMMIT and the transaction was found committed after it.
    bool foundCommitted() const { return foundCommitted_; }

private:
    Connection& connection_;
    bool active_ = false;
    bool foundCommitted_ = false;
};

// The lock of one number series: the document or voucher numbers of `series` in `table` and
// session `sessionId` (a voucher prefix such as "JV-" in "Voucher", a document kind such as
// "SALES" in "data_SalesInfo"; table and series compare without regard to case). Whoever takes
// a number of the series inside a save takes this lock first, reads the highest number and
// writes the next one before the transaction ends; a second workstation doing the same waits
// here until the first has committed or rolled back, so both never read the same highest
// number. Every taker of one series must name it alike: kinds of documents that share a
// series (typed and posted vouchers of one prefix) share its lock.
//
// PostgreSQL: a transaction-scoped advisory lock, waiting at most the lock wait.
// SQLite: nothing more to take, the transaction holds the database's write lock since its start.
// Outside a transaction nothing is locked: a number read there is only a proposal.
void lockNumberSeries(Connection& connection, const QString& table, const QString& series,
                      qint64 sessionId);

// The locks of rows of `table` by their keys, for what a save must find unchanged by another
// workstation until it ends: the stock of the products it takes out, a product that its lines
// name and that a delete would remove. Taken in one order, the keys ascending (each once), so two
// saves of the same products wait for each other and never deadlock; in the order of locks they
// come after the number series and before the voucher series. Whoever changes what a lock
// guards takes it first, and reads what it guards only after it is held (on PostgreSQL a
// statement that waited for a lock still sees the database as it was when the statement
// began). Held until the transaction ends.
//
// PostgreSQL: transaction-scoped advisory locks, waiting at most the lock wait. SQLite:
// nothing more to take, the transaction holds the database's write lock since its start.
// Outside a transaction nothing is locked.
// With `storedKeys` (a select of one column: the products of a document's stored lines) the keys
// it reads are locked as well, all in the one order, in one statement. Read after the locks taken
// before it, so it finds what another workstation's save left.
void lockRows(Connection& connection, const QString& table, const QList<qint64>& keys,
              const Statement& storedKeys = {});
// The same locks shared, for what a save counts on and a rare change must wait for (the session
// a save writes into, which a session start closes): any number of transactions hold one at
// once; lockRows of the row waits until every holder has ended, and a holder that asks while
// lockRows waits or holds it waits behind it (so a stream of holders never keeps lockRows
// waiting past its turn). On PostgreSQL the lock goes with the next statement that is waited for
// (Connection::executeLater), which runs once it is held and so sees what lockRows' holder left.
// PostgreSQL: transaction-scoped shared advisory locks, waiting at most the lock wait; SQLite and
// outside a transaction: nothing more to take.
void shareRows(Connection& connection, const QString& table, const QList<qint64>& keys);
// Whether `error` stopped a wait for shared row locks (shareRows): the holder of one of their
// rows (lockRows) did not end within the lock wait.
bool waitedForSharedRows(const DbError& error);
// The number series' lock and then the rows' locks, in one statement.
void lockNumberSeries(Connection& connection, const QString& table, const QString& series,
                      qint64 sessionId, const QString& rowsTable, const QList<qint64>& rowKeys);
// The series' lock as a value of a select list (its SQL text and values), for a statement that
// takes it with a read of its own (what the lock guards is read by a later statement, which sees
// what the lock's holders before left). Empty where nothing is to be taken: SQLite, outside a
// transaction, or a lock the transaction holds already; the caller runs it in its next statement.
Statement seriesLockValue(Connection& connection, const QString& table, const QString& series,
                          qint64 sessionId);

// The stored row of `table` whose `keyColumn` holds `key` (its `columns`), read and locked until
// the transaction ends: what an edit or a delete takes before it writes anything, so that another
// workstation's edit or delete of the same record waits here until this one has committed or
// rolled back, and then reads what it left (no row once it was deleted). In the order of locks it
// comes after the number series and before the rows' locks (lockRows). Empty when no such row is
// stored.
//
// PostgreSQL: the row's lock (FOR UPDATE), waiting at most the lock wait; the row read is
// the one stored once the lock is held. SQLite: a plain read, the transaction holds the
// database's write lock since its start. Outside a transaction nothing is locked.
// A layer that hands the locked record on to another that writes it takes it as a LockedRow
// (lockStoredRecord, LockedRow.h): the record is locked once a save.
RecordSet lockStoredRow(Connection& connection, const QString& table, const QString& keyColumn,
                        qint64 key, const QString& columns = QStringLiteral("*"));
// The same for the rows whose `keyColumn` is one of `keys`, locked in one statement in the order
// of their keys, ascending (each once), as every writer of several such rows takes them, so two
// never deadlock; the rows read in that order (none for a key no longer stored).
RecordSet lockStoredRows(Connection& connection, const QString& table, const QString& keyColumn,
                         const QList<qint64>& keys, const QString& columns = QStringLiteral("*"));
// The stored rows of `table` whose `keyColumn` is one of `keys` (that column alone, the keys
// ascending), read and held until the transaction ends against another workstation's edit or
// delete of them: what a save counts on without changing it (the documents a bill links). Others
// may hold the same rows so at the same time; an edit or a delete (lockStoredRow) waits until
// this transaction ends, and this read waits for one under way, then gives what it left (no row
// once it was deleted). In the order of locks it stands with lockStoredRow.
//
// PostgreSQL: the rows' shared locks (FOR SHARE), waiting at most the command time-out. SQLite:
// a plain read, the transaction holds the database's write lock since its start. Outside a
// transaction nothing is held.
RecordSet holdStoredRows(Connection& connection, const QString& table, const QString& keyColumn,
                         const QList<qint64>& keys);

// Whether a transaction is open on a connection of the calling thread. Every transaction of the
// program may write and holds what it wrote (SQLite's write lock from its BEGIN): nothing may
// wait for a person then, so the test stand-in of the message boxes fails a test that shows one.
bool transactionOpenOnThisThread();

// A save refused for a reason the user must be told, thrown by a shared procedure inside the
// caller's transaction (an amount that cannot be stored, an unbalanced voucher, a missing
// account). The caller's guard rolls the whole save back; the windows show message() as it
// stands (critical icon, or the information icon and its title of a notice) and keep what the
// user typed. A refusal of the user's entry found only inside the transaction (a number another
// workstation has just taken, a record still referred to) is a notice: shown as the same check
// before the transaction shows it.
class SaveRefused : public std::runtime_error {
public:
    enum Kind { Fault, Notice };
    explicit SaveRefused(const QString& message, Kind kind = Fault);
    SaveRefused(const QString& message, const QString& title, bool notice);
    const QString& message() const { return message_; }
    const QString& title() const { return title_; }
    bool isNotice() const { return kind_ == Notice; }

private:
    QString message_;
    QString title_;
    Kind kind_ = Fault;
};

// The record an edit or a delete was to change is no longer stored: another workstation deleted
// it meanwhile. A notice; nothing is written.
class RecordGone : public SaveRefused {
public:
    RecordGone();
};

// The record an edit or a delete was to change is stored otherwise than when it was shown:
// another workstation changed it meanwhile (its edit, a re-post). A notice; nothing is written,
// and the user looks at the record again before he enters his change once more.
class RecordChanged : public SaveRefused {
public:
    explicit RecordChanged(bool deleting);
};

// The COMMIT of a Save transaction lost its connection, and the transaction was not committed
// (NotCommitted: nothing was written, the connection is open again for another try), or whether
// it was could not be learnt (Unknown: ask Connection::outcomeOf(commit()) before writing the same
// again). message() says so in words for the user.
class CommitLost : public SaveRefused {
public:
    CommitLost(CommitOutcome outcome, const LostCommit& commit);
    CommitOutcome outcome() const { return outcome_; }
    const LostCommit& commit() const { return commit_; }

private:
    CommitOutcome outcome_;
    LostCommit commit_;
};

} // namespace db
