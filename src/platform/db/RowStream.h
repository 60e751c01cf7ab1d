#pragma once

#include "platform/db/Connection.h"
#include "platform/db/Statement.h"

#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>

#include <atomic>
#include <climits>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace db {

// The rows of one query read forward on a connection and a thread of their own, while the caller
// already works with the rows read so far: a long listing lays out its first page while the rest
// of its rows still come. The values are those a RecordSet of the same query holds. Rows are
// handed over in batches of at most kBatchRows (each piece's last batch as the piece ends) that
// never change once published, so whoever holds a batch reads it without a lock.
class RowStream {
public:
    static constexpr int kBatchRows = 256;
    // Every cell of a batch's rows, row after row.
    using Batch = QVector<QVariant>;

    // Starts reading `statement` on a connection of its own to the database `like` is open on
    // (one kept open from an earlier stream, or a new one). Null when
    // no other connection would see what `like` sees: inside a transaction (its writes are its
    // own until it commits) or on a SQLite database in memory.
    static std::shared_ptr<RowStream> start(const Connection& like, const Statement& statement);
    // The same for the rows of several statements one after the other (pieces of one listing,
    // each giving the same columns). The pieces of a long listing (kPiecesInLanes or more, each
    // as long as those before it together) are read side by side: the last two each on a
    // connection of its own while this stream reads the rest, their rows handed over in order.
    static std::shared_ptr<RowStream> start(const Connection& like,
                                            const QVector<Statement>& pieces);
    static constexpr int kPiecesInLanes = 6;

    RowStream(const RowStream&) = delete;
    RowStream& operator=(const RowStream&) = delete;
    // Stops the read, its statement too when it is still running (a sort or grouping gives no
    // row before it has read everything), and waits until its reader is done with it.
    ~RowStream();
    // Stops the read as the destructor does, without waiting: a PostgreSQL statement is cancelled
    // on a thread of its own, since the server takes a new process for each cancel (tens of
    // milliseconds). The streams of one report stopped together so end together, and their
    // readers serve the next streams once their cancels are through.
    void stop() const;

    // Waits until `rows` rows are read or the read has ended, or until `*stop` turns true; the
    // number of rows read then.
    int waitForRows(int rows, const std::atomic<bool>* stop = nullptr) const;
    // Waits for the end of the read (or `*stop`); the number of rows read.
    int waitForEnd(const std::atomic<bool>* stop = nullptr) const {
        return waitForRows(INT_MAX, stop);
    }
    int rowsRead() const;
    // The read has ended: every row read, or it failed.
    bool isComplete() const;
    // False when the second connection could not be opened: nothing was read (a caller reads
    // the rows on its own connection then).
    bool opened() const;
    // Why the read failed, as DbError says it; empty while it goes on and when it ended well.
    QString error() const;
    QString errorCode() const;
    const QString& sql() const { return sql_; }

    // The columns, known once the first rows are read or the read has ended.
    QStringList fieldNames() const;
    // -1 when there is no such column (names without regard to case).
    int fieldIndex(const QString& name) const;
    int fieldCount() const;

    // Appends the batches published after the first `into.size()` to `into`.
    void takeBatches(std::vector<std::shared_ptr<const Batch>>& into) const;

private:
    enum class Outcome { Read, Failed, Lost };
    explicit RowStream(QString sql) : sql_(std::move(sql)) {}
    // A stream of the pieces alone, on a connection of its own; `lanesAhead`: start() then
    // gives it the streams of the pieces after them, which it waits for.
    static std::shared_ptr<RowStream> startLane(const Connection& like,
                                                const QVector<Statement>& pieces, bool lanesAhead);
    // Later pieces read beside this stream: their stream (null when none could be started) and
    // the pieces themselves, read here when their stream could not open a connection.
    struct Ahead {
        std::shared_ptr<RowStream> stream;
        QVector<Statement> pieces;
    };
    // The streams reading ahead, once start() has started them.
    std::vector<Ahead> aheadStarted() const;
    // Hands over the rows of `ahead` as they come, or reads its pieces on `own`; false when it
    // failed (this stream then ended with its error).
    bool passOn(Connection& own, const Ahead& ahead, int columns);
    // Reads the pieces on `own` into this stream's batches.
    void readPieces(Connection& own, const QVector<Statement>& pieces, int& columns);
    // Reads on `own` (opened first when it is not open); whether it may serve again.
    bool readOn(Connection& own, const ConnectionSettings& settings, int timeout,
                const QVector<Statement>& pieces);
    // The reader is done with the stream: nothing of it is touched after this.
    void markFinished();
    // Lost only with `mayRetry`: the connection was found lost before any row.
    Outcome read(Connection& own, int timeout, const QVector<Statement>& pieces, bool mayRetry);
    static bool servesAfterCancel(Connection& own);
    void publish(std::shared_ptr<const Batch> batch, int rows);
    void end(bool opened, const QString& error = QString(), const QString& code = QString());
    // Ends a read its closing stream stopped: no rows are wanted any more.
    Outcome endStopped();

    QString sql_;
    // Set by start(), under mutex_, once the lanes ahead are started.
    std::vector<Ahead> ahead_;
    bool aheadSet_ = false;
    mutable std::mutex mutex_;
    mutable std::condition_variable changed_;
    QStringList names_;
    QHash<QString, int> index_;
    std::vector<std::shared_ptr<const Batch>> batches_;
    int rows_ = 0;
    bool complete_ = false;
    bool opened_ = true;
    QString error_;
    QString errorCode_;
    mutable std::atomic<bool> stop_{false};
    // The reader is done with the stream (set last, under mutex_).
    bool finished_ = false;
    mutable std::condition_variable finishedChanged_;
    // The reader's connection while it reads, for stopping its statement from another thread.
    mutable std::mutex handleMutex_;
    void* handle_ = nullptr;
    Engine engine_ = Engine::SQLite;
    // The cancel of a stopped PostgreSQL statement being sent (under handleMutex_). The reader
    // waits for it before its connection runs anything else, so that no cancel meant for this
    // read reaches a statement run after it.
    mutable std::thread cancelling_;
    void awaitCancel();
};

// Closes the reading connections that wait for a stream (a program's own connection closing:
// the database they were opened on may go away or be replaced).
void ReleaseIdleReaders();

// Opens a reading connection to the database `like` is open on, on a thread of its own, to wait
// for the first stream as a reader waits between streams: the first report of a log-on then
// finds it open, where it would open one while its user waits (on PostgreSQL a new server
// process and its start-up exchange). Returns at once; nothing when a reader is open or opening
// on that database already, or where RowStream::start would not read beside `like`.
void OpenReaderAhead(const Connection& like);
// Whether a reading connection to the database `like` is open on waits open for a stream.
bool ReaderWaiting(const Connection& like);
// On PostgreSQL, the server processes of this program's reading connections to the database
// `like` is open on: its own, not another workstation's.
QList<int> ReaderServerProcesses(const Connection& like);

} // namespace db
