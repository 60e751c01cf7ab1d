#include "platform/db/RowStream.h"

#include <libpq-fe.h>
#include <sqlite3.h>

#include <QCoreApplication>

#include <algorithm>
#include <chrono>
#include <functional>
#include <list>
#include <system_error>

namespace db {

namespace {

// Stops a read whose rows nobody wants any more.
struct ReadStopped {};

// Stops the statement running on a connection, from any thread: SQLite ends it at its next step,
// PostgreSQL's server is asked to cancel it (else it would send the rest of a listing of years
// only for it to be thrown away) on a thread returned, whoever joins it knowing the cancel sent.
std::thread interrupt(Engine engine, void* handle) {
    if (!handle)
        return {};
    if (engine == Engine::SQLite) {
        sqlite3_interrupt(static_cast<sqlite3*>(handle));
        return {};
    }
    // The cancel's key is taken now, while the connection is surely the one reading.
    PGcancel* cancel = PQgetCancel(static_cast<PGconn*>(handle));
    if (!cancel)
        return {};
    const auto send = [cancel] {
        char error[256];
        PQcancel(cancel, error, sizeof error);
        PQfreeCancel(cancel);
    };
    try {
        return std::thread(send);
    } catch (const std::system_error&) {
        send(); // no thread to be had: sent here, waiting for it
        return {};
    }
}

// Whether a connection other than `like` sees what `like` sees: not inside a transaction (its
// writes are its own until it commits), nor on a SQLite database in memory.
bool readableBeside(const Connection& like) {
    const ConnectionSettings& settings = like.settings();
    return !like.inTransaction() && (settings.engine != Engine::SQLite ||
                                     (!settings.database.isEmpty() &&
                                      !settings.database.startsWith(QLatin1String(":memory:")) &&
                                      !settings.database.contains(QLatin1String("mode=memory"))));
}

// The reading connections, each on a thread of its own, kept open between the streams they serve:
// a report shown again reads through a connection whose cache already holds the pages it needs,
// and opens no connection for it. A stream takes an idle one open on the same database, or a new
// one. A connection waits idle for a few minutes at most, and at most a few wait; every idle one
// closes when a program's own (not reading) connection closes, so none outlives the database it
// was opened on, and all close when the application ends.
class Readers {
public:
    // A job reads on the connection it is given (open, or closed for the job to open) and says
    // whether that connection may serve again; `done` is called once the reader is done with the
    // job (the connection closed first when it does not serve again).
    struct Job {
        std::function<bool(Connection&)> read;
        std::function<void()> done;
        // Whether the stream being read was stopped: its connection is free again once the
        // cancel is through (asked only while the job runs).
        std::function<bool()> stopped{};
    };

    static Readers& instance() {
        // Never destroyed: its threads are joined when the application ends, before the statics.
        static Readers* readers = new Readers;
        return *readers;
    }

    // False when no thread could be started for it (the job is not run).
    // A stream's job waits for a connection being opened ahead on its database (OpenReaderAhead)
    // and takes it, rather than open one beside it; so it does, for a while, for a connection
    // whose stream was stopped (the report shown before, closed for this one), free once its
    // cancel is through. `opening`: the job opens a connection ahead.
    bool run(const ConnectionSettings& settings, Job job, bool opening = false) {
        std::unique_lock<std::mutex> lock(mutex_);
        const auto freedBy = std::chrono::steady_clock::now() + kLongestWaitForStopped;
        for (;;) {
            bool beingOpened = false;
            bool beingFreed = false;
            for (const std::shared_ptr<Reader>& r : readers_) {
                if (r->quit || r->generation != generation_ || !sameDatabase(r->settings, settings))
                    continue;
                if (r->idle && !r->job.read) {
                    r->job = std::move(job);
                    r->idle = false;
                    r->wake.notify_one();
                    return true;
                }
                beingOpened = beingOpened || r->opening;
                beingFreed = beingFreed || (r->stopped && r->stopped());
            }
            if (opening)
                break;
            if (beingOpened) {
                ready_.wait(lock);
            } else if (beingFreed && std::chrono::steady_clock::now() < freedBy) {
                ready_.wait_until(lock, freedBy);
            } else {
                break;
            }
        }
        joinFinished(lock);
        auto r = std::make_shared<Reader>();
        r->settings = settings;
        r->generation = generation_;
        r->opening = opening;
        r->job = std::move(job);
        readers_.push_back(r);
        if (!postRoutineAdded_ && QCoreApplication::instance()) {
            postRoutineAdded_ = true;
            qAddPostRoutine([] { Readers::instance().closeAll(); });
        }
        try {
            r->thread = std::thread([this, r] { serve(r); });
        } catch (const std::system_error&) {
            readers_.remove(r);
            return false;
        }
        return true;
    }

    // A reader for `settings` with `job` (which opens its connection), unless one is open or
    // serving on that database already.
    void prepare(const ConnectionSettings& settings, Job job) {
        {
            std::unique_lock<std::mutex> lock(mutex_);
            for (const std::shared_ptr<Reader>& r : readers_)
                if (!r->quit && !r->finished && r->generation == generation_ &&
                    sameDatabase(r->settings, settings))
                    return;
        }
        run(settings, std::move(job), true);
    }

    // Whether a connection to the database of `settings` waits open for the next stream.
    bool waiting(const ConnectionSettings& settings) {
        std::unique_lock<std::mutex> lock(mutex_);
        for (const std::shared_ptr<Reader>& r : readers_)
            if (r->idle && r->open && !r->quit && !r->job.read && r->generation == generation_ &&
                sameDatabase(r->settings, settings))
                return true;
        return false;
    }

    // The server processes of the open connections on the database of `settings`.
    QList<int> serverProcesses(const ConnectionSettings& settings) {
        std::unique_lock<std::mutex> lock(mutex_);
        QList<int> out;
        for (const std::shared_ptr<Reader>& r : readers_)
            if (!r->finished && r->serverProcess > 0 && sameDatabase(r->settings, settings))
                out << r->serverProcess;
        return out;
    }

    // The idle connections close (and their threads end before this returns); the busy ones
    // close when their stream is read.
    void releaseIdle() {
        std::unique_lock<std::mutex> lock(mutex_);
        ++generation_;
        std::vector<std::shared_ptr<Reader>> idle;
        for (auto it = readers_.begin(); it != readers_.end();) {
            if ((*it)->idle && !(*it)->job.read) {
                (*it)->quit = true;
                (*it)->wake.notify_one();
                idle.push_back(*it);
                it = readers_.erase(it);
            } else {
                ++it;
            }
        }
        joinFinished(lock);
        lock.unlock();
        for (const std::shared_ptr<Reader>& r : idle)
            r->thread.join();
    }

    void closeAll() {
        std::unique_lock<std::mutex> lock(mutex_);
        ++generation_;
        for (const std::shared_ptr<Reader>& r : readers_) {
            r->quit = true;
            r->wake.notify_one();
        }
        std::list<std::shared_ptr<Reader>> all = std::move(readers_);
        readers_.clear();
        lock.unlock();
        for (const std::shared_ptr<Reader>& r : all)
            r->thread.join();
    }

private:
    static constexpr auto kIdleFor = std::chrono::minutes(3);
    static constexpr int kMostIdle = 3;
    // A cancel and the check after it take a few round trips; a new connection costs a server
    // process whose first statements are slow, and one more to close again later.
    static constexpr auto kLongestWaitForStopped = std::chrono::milliseconds(250);

    struct Reader {
        ConnectionSettings settings;
        quint64 generation = 0;
        std::thread thread;
        std::condition_variable wake;
        Job job;
        bool idle = false;
        bool quit = false;
        bool finished = false;
        bool open = false;             // its connection is open (as the last job left it)
        bool opening = false;          // its first job opens a connection ahead of any stream
        std::function<bool()> stopped; // the running job's, while it runs
        int serverProcess = 0;         // on PostgreSQL, its server process while open
    };

    static bool sameDatabase(const ConnectionSettings& a, const ConnectionSettings& b) {
        return a.engine == b.engine && a.database == b.database && a.host == b.host &&
               a.port == b.port && a.user == b.user && a.sslMode == b.sslMode &&
               a.sslRootCert == b.sslRootCert;
    }

    // The threads that have ended are joined and let go of.
    void joinFinished(std::unique_lock<std::mutex>& lock) {
        std::vector<std::shared_ptr<Reader>> ended;
        for (auto it = readers_.begin(); it != readers_.end();) {
            if ((*it)->finished) {
                ended.push_back(*it);
                it = readers_.erase(it);
            } else {
                ++it;
            }
        }
        lock.unlock();
        for (const std::shared_ptr<Reader>& r : ended)
            r->thread.join();
        lock.lock();
    }

    int idleCount() const {
        int n = 0;
        for (const std::shared_ptr<Reader>& r : readers_)
            n += r->idle ? 1 : 0;
        return n;
    }

    void serve(const std::shared_ptr<Reader>& r) {
        Connection own;
        std::unique_lock<std::mutex> lock(mutex_);
        for (;;) {
            if (!r->job.read) {
                if (r->quit || r->generation != generation_ || idleCount() >= kMostIdle)
                    break;
                r->idle = true;
                r->wake.wait_for(lock, kIdleFor, [&] { return r->job.read || r->quit; });
                r->idle = false;
                if (!r->job.read)
                    break; // waited long enough, or told to close
            }
            Job job = std::move(r->job);
            r->job = Job{};
            r->stopped = job.stopped;
            lock.unlock();
            const bool keep = job.read(own);
            lock.lock();
            // Not asked once the job is done: its stream may be let go of then.
            r->stopped = nullptr;
            r->open = own.isOpen();
            r->serverProcess = r->open && own.engine() == Engine::PostgreSQL
                                   ? PQbackendPID(static_cast<PGconn*>(own.nativeHandle()))
                                   : 0;
            if (r->opening) {
                // The streams that wait for it take it once it waits idle (or, failed to open,
                // open their own).
                r->opening = false;
                ready_.notify_all();
            }
            if (!keep || r->quit || r->generation != generation_ || idleCount() >= kMostIdle) {
                // Closed before the stream is told it is read: a database let go of after it
                // has no connection of this program's left on it.
                r->finished = true;
                ready_.notify_all(); // a stream waiting for it opens its own
                lock.unlock();
                own.close();
                job.done();
                return;
            }
            job.done();
            ready_.notify_all(); // free for a stream that waits for it
        }
        // Marked first: whoever joins this thread waits for the close below.
        r->finished = true;
        ready_.notify_all();
        lock.unlock();
        own.close();
    }

    std::mutex mutex_;
    // A reader opened ahead, freed by its stream or gone: the streams that wait look again.
    std::condition_variable ready_;
    std::list<std::shared_ptr<Reader>> readers_;
    quint64 generation_ = 1;
    bool postRoutineAdded_ = false;
};

} // namespace

std::shared_ptr<RowStream> RowStream::start(const Connection& like, const Statement& statement) {
    return start(like, QVector<Statement>{statement});
}

std::shared_ptr<RowStream> RowStream::start(const Connection& like,
                                            const QVector<Statement>& pieces) {
    if (pieces.size() < kPiecesInLanes)
        return startLane(like, pieces, false);
    // This stream's own pieces start first, on the connection a first report finds waiting.
    const qsizetype own = pieces.size() - 2;
    std::shared_ptr<RowStream> stream = startLane(like, pieces.mid(0, own), true);
    if (!stream)
        return nullptr;
    std::vector<Ahead> ahead;
    for (qsizetype i = own; i < pieces.size(); ++i) {
        const QVector<Statement> lane{pieces.at(i)};
        ahead.push_back({startLane(like, lane, false), lane});
    }
    {
        const std::lock_guard<std::mutex> lock(stream->mutex_);
        stream->ahead_ = std::move(ahead);
        stream->aheadSet_ = true;
        // Stopped meanwhile: so are they.
        if (stream->stop_)
            for (const Ahead& a : stream->ahead_)
                if (a.stream)
                    a.stream->stop();
    }
    stream->changed_.notify_all();
    return stream;
}

std::shared_ptr<RowStream> RowStream::startLane(const Connection& like,
                                                const QVector<Statement>& pieces, bool lanesAhead) {
    const ConnectionSettings& settings = like.settings();
    if (pieces.isEmpty() || !readableBeside(like))
        return nullptr;
    std::shared_ptr<RowStream> stream(new RowStream(pieces.first().sql));
    RowStream* s = stream.get();
    // Without lanes ahead there is nothing for start() to set: the stream does not wait for it.
    stream->aheadSet_ = !lanesAhead;
    Readers::Job job{[s, settings, timeout = like.commandTimeout(), pieces](Connection& own) {
                         return s->readOn(own, settings, timeout, pieces);
                     },
                     [s] { s->markFinished(); }, [s] { return s->stop_.load(); }};
    if (!Readers::instance().run(settings, std::move(job))) {
        stream->finished_ = true; // nothing reads it: the caller reads on its own connection
        return nullptr;
    }
    return stream;
}

std::vector<RowStream::Ahead> RowStream::aheadStarted() const {
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [&] { return aheadSet_; });
    return ahead_;
}

RowStream::~RowStream() {
    stop();
    std::unique_lock<std::mutex> lock(mutex_);
    finishedChanged_.wait(lock, [&] { return finished_; });
    lock.unlock();
    awaitCancel(); // never left joinable: that would end the program
}

void RowStream::stop() const {
    if (stop_.exchange(true))
        return;
    {
        const std::lock_guard<std::mutex> lock(handleMutex_);
        cancelling_ = interrupt(engine_, handle_);
    }
    const std::lock_guard<std::mutex> lock(mutex_);
    for (const Ahead& a : ahead_)
        if (a.stream)
            a.stream->stop();
}

void RowStream::awaitCancel() {
    const std::lock_guard<std::mutex> lock(handleMutex_);
    if (cancelling_.joinable())
        cancelling_.join();
}

void RowStream::markFinished() {
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        finished_ = true;
    }
    finishedChanged_.notify_all();
}

void ReleaseIdleReaders() {
    Readers::instance().releaseIdle();
}

void OpenReaderAhead(const Connection& like) {
    if (!like.isOpen() || !readableBeside(like))
        return;
    Readers::instance().prepare(
        like.settings(),
        {[settings = like.settings(), timeout = like.commandTimeout()](Connection& own) {
             if (own.isOpen())
                 return true;
             // Taken with the opening, as a stream's reader takes it.
             own.setCommandTimeout(timeout);
             return own.openReader(settings);
         },
         [] {}});
}

bool ReaderWaiting(const Connection& like) {
    return Readers::instance().waiting(like.settings());
}

QList<int> ReaderServerProcesses(const Connection& like) {
    return Readers::instance().serverProcesses(like.settings());
}

bool RowStream::readOn(Connection& own, const ConnectionSettings& settings, int timeout,
                       const QVector<Statement>& pieces) {
    bool reused = own.isOpen();
    for (;;) {
        if (!own.isOpen()) {
            // Taken with the opening: no statement of its own.
            own.setCommandTimeout(timeout);
            if (!own.openReader(settings)) {
                end(false, own.lastError());
                return false;
            }
        }
        const Outcome outcome = read(own, timeout, pieces, reused);
        // The handle is given back: no cancel starts after this one is through.
        awaitCancel();
        switch (outcome) {
        case Outcome::Read:
            return own.engine() == Engine::SQLite || !stop_ || servesAfterCancel(own);
        case Outcome::Failed:
            return false;
        case Outcome::Lost:
            // A kept connection the server dropped while it waited: once more on a new one.
            own.close();
            reused = false;
        }
    }
}

// A PostgreSQL read stopped by its closing stream may have had its statement cancelled. The
// cancel has reached the server by the time this runs: it is started under the handle's lock,
// which read() takes back first, and readOn waits for it to be sent. A cancel that finds the
// connection between statements is ignored there, so a statement run now either ends as it should,
// and the connection serves the next stream (rather than a new one opened, whose first statements
// cost a cold server process 100 ms and more), or is itself the one cancelled, and the connection
// is let go of.
bool RowStream::servesAfterCancel(Connection& own) {
    try {
        own.run(QStringLiteral("SELECT 1"), {});
        return true;
    } catch (const DbError&) {
        return false;
    }
}

RowStream::Outcome RowStream::read(Connection& own, int timeout, const QVector<Statement>& pieces,
                                   bool mayRetry) {
    {
        const std::lock_guard<std::mutex> lock(handleMutex_);
        handle_ = own.nativeHandle();
        engine_ = own.engine();
    }
    // SQLite's interrupt ends only a statement running as it comes: one stopped between two
    // pieces would run the next one whole. Its statements look at the stop themselves instead.
    auto* sqlite =
        own.engine() == Engine::SQLite ? static_cast<sqlite3*>(own.nativeHandle()) : nullptr;
    if (sqlite)
        sqlite3_progress_handler(
            sqlite, 1000,
            [](void* stream) { return static_cast<RowStream*>(stream)->stop_ ? 1 : 0; }, this);
    // The handle is given back before the connection serves another stream.
    struct Release {
        RowStream* s;
        sqlite3* sqlite;
        ~Release() {
            if (sqlite)
                sqlite3_progress_handler(sqlite, 0, nullptr, nullptr);
            const std::lock_guard<std::mutex> lock(s->handleMutex_);
            s->handle_ = nullptr;
        }
    } release{this, sqlite};
    if (stop_)
        return endStopped();
    try {
        if (own.commandTimeout() != timeout)
            own.setCommandTimeout(timeout);
        int columns = -1;
        readPieces(own, pieces, columns);
        for (const Ahead& ahead : aheadStarted())
            if (!passOn(own, ahead, columns))
                return Outcome::Failed;
    } catch (const ReadStopped&) {
        return endStopped();
    } catch (const DbError& e) {
        if (stop_) // cancelled as the stream closed: stopped, not failed
            return endStopped();
        if (mayRetry && rowsRead() == 0 && own.connectionLost())
            return Outcome::Lost;
        end(true, e.message(), e.nativeCode());
        return Outcome::Failed;
    }
    end(true);
    return Outcome::Read;
}

void RowStream::readPieces(Connection& own, const QVector<Statement>& pieces, int& columns) {
    auto batch = std::make_shared<Batch>();
    int inBatch = 0;
    const auto handOver = [&] {
        publish(std::move(batch), inBatch);
        batch = std::make_shared<Batch>();
        batch->reserve(kBatchRows * columns);
        inBatch = 0;
    };
    if (columns > 0)
        batch->reserve(kBatchRows * columns);
    for (const Statement& piece : pieces) {
        if (stop_)
            throw ReadStopped();
        Connection::Run r = own.runForward(piece.sql, piece.params);
        if (columns < 0) {
            columns = r.fieldCount();
            const std::lock_guard<std::mutex> lock(mutex_);
            for (int i = 0; i < columns; ++i) {
                names_ << r.fieldName(i);
                const QString key = r.fieldName(i).toLower();
                if (!index_.contains(key))
                    index_.insert(key, i);
            }
            batch->reserve(kBatchRows * columns);
        }
        const int cells = std::min(columns, r.fieldCount());
        while (r.next()) {
            if (stop_)
                throw ReadStopped();
            for (int i = 0; i < columns; ++i)
                batch->push_back(i < cells ? r.value(i) : QVariant());
            if (++inBatch == kBatchRows)
                handOver();
        }
        if (stop_) // an interrupted statement ends as if it had no more rows
            throw ReadStopped();
        // Each piece's rows are handed over as the piece ends: the first page of a period
        // read a few days at a time shows its first days while the next are read, rather
        // than once a whole batch has come from several pieces.
        if (inBatch > 0)
            handOver();
    }
}

bool RowStream::passOn(Connection& own, const Ahead& ahead, int columns) {
    const std::shared_ptr<RowStream>& lane = ahead.stream;
    std::vector<std::shared_ptr<const Batch>> taken;
    size_t passed = 0;
    int rows = 0;
    while (lane) {
        lane->waitForRows(rows + 1, &stop_);
        if (stop_)
            throw ReadStopped();
        // Looked at before the batches are taken: every batch of a read that has ended is
        // taken with it.
        const bool complete = lane->isComplete();
        lane->takeBatches(taken);
        const int laneColumns = lane->fieldCount();
        if (laneColumns != columns && !taken.empty()) {
            // Columns of another count than this stream's own pieces gave: read here instead,
            // as they would be read one after the other.
            lane->stop();
            break;
        }
        for (; passed < taken.size(); ++passed) {
            const int count = static_cast<int>(taken[passed]->size()) / std::max(columns, 1);
            publish(taken[passed], count);
            rows += count;
        }
        if (!complete)
            continue;
        if (!lane->opened())
            break; // no connection of its own: read here
        if (!lane->error().isEmpty()) {
            end(true, lane->error(), lane->errorCode());
            return false;
        }
        return true;
    }
    // Nothing of it was handed over: a lane that could not read gave no rows.
    if (passed > 0) {
        end(true, QStringLiteral("The rows of a later part of the listing did not all come."));
        return false;
    }
    readPieces(own, ahead.pieces, columns);
    return true;
}

RowStream::Outcome RowStream::endStopped() {
    end(true, QStringLiteral("The read was stopped."));
    return Outcome::Read;
}

void RowStream::publish(std::shared_ptr<const Batch> batch, int rows) {
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        batches_.push_back(std::move(batch));
        rows_ += rows;
    }
    changed_.notify_all();
}

void RowStream::end(bool opened, const QString& error, const QString& code) {
    {
        const std::lock_guard<std::mutex> lock(mutex_);
        complete_ = true;
        opened_ = opened;
        error_ = error;
        errorCode_ = code;
    }
    changed_.notify_all();
}

int RowStream::waitForRows(int rows, const std::atomic<bool>* stop) const {
    std::unique_lock<std::mutex> lock(mutex_);
    const auto ready = [&] { return complete_ || rows_ >= rows || (stop && *stop); };
    // Whoever sets `stop` does not notify this stream: it is looked at now and then.
    while (!changed_.wait_for(lock, std::chrono::milliseconds(20), ready)) {
    }
    return rows_;
}

int RowStream::rowsRead() const {
    const std::lock_guard<std::mutex> lock(mutex_);
    return rows_;
}

bool RowStream::isComplete() const {
    const std::lock_guard<std::mutex> lock(mutex_);
    return complete_;
}

bool RowStream::opened() const {
    const std::lock_guard<std::mutex> lock(mutex_);
    return opened_;
}

QString RowStream::error() const {
    const std::lock_guard<std::mutex> lock(mutex_);
    return error_;
}

QString RowStream::errorCode() const {
    const std::lock_guard<std::mutex> lock(mutex_);
    return errorCode_;
}

QStringList RowStream::fieldNames() const {
    const std::lock_guard<std::mutex> lock(mutex_);
    return names_;
}

int RowStream::fieldIndex(const QString& name) const {
    const std::lock_guard<std::mutex> lock(mutex_);
    return index_.value(name.toLower(), -1);
}

int RowStream::fieldCount() const {
    const std::lock_guard<std::mutex> lock(mutex_);
    return static_cast<int>(names_.size());
}

void RowStream::takeBatches(std::vector<std::shared_ptr<const Batch>>& into) const {
    const std::lock_guard<std::mutex> lock(mutex_);
    for (size_t i = into.size(); i < batches_.size(); ++i)
        into.push_back(batches_[i]);
}

} // namespace db
