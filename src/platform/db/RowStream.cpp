#include "platform/db/RowStream.h"

#include <QSqlQuery>
#include <QSqlRecord>

#include <libpq-fe.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>

namespace db {

namespace {

// Stops a read whose rows nobody wants any more.
struct ReadStopped {};

// Stops the statement running on a connection, from any thread: SQLite ends it at its next step,
// PostgreSQL's server is asked to cancel it (else it would send the rest of a listing of years
// only for it to be thrown away).
void interrupt(Engine engine, void* handle) {
    if (!handle)
        return;
    if (engine == Engine::SQLite) {
        sqlite3_interrupt(static_cast<sqlite3*>(handle));
        return;
    }
    PGcancel* cancel = PQgetCancel(static_cast<PGconn*>(handle));
    if (!cancel)
        return;
    char error[256];
    PQcancel(cancel, error, sizeof error);
    PQfreeCancel(cancel);
}

} // namespace

std::shared_ptr<RowStream> RowStream::start(const Connection& like, const Statement& statement) {
    return start(like, QVector<Statement>{statement});
}

std::shared_ptr<RowStream> RowStream::start(const Connection& like,
                                            const QVector<Statement>& pieces) {
    const ConnectionSettings& settings = like.settings();
    if (pieces.isEmpty())
        return nullptr;
    if (like.inTransaction() ||
        (settings.engine == Engine::SQLite &&
         (settings.database.isEmpty() || settings.database.startsWith(QLatin1String(":memory:")) ||
          settings.database.contains(QLatin1String("mode=memory")))))
        return nullptr;
    std::shared_ptr<RowStream> stream(new RowStream(pieces.first().sql));
    stream->thread_ = std::thread([s = stream.get(), settings, timeout = like.commandTimeout(),
                                   pieces] { s->read(settings, timeout, pieces); });
    return stream;
}

RowStream::~RowStream() {
    stop_ = true;
    {
        const std::lock_guard<std::mutex> lock(handleMutex_);
        interrupt(engine_, handle_);
    }
    if (thread_.joinable())
        thread_.join();
}

void RowStream::read(const ConnectionSettings& settings, int timeout,
                     const QVector<Statement>& pieces) {
    Connection own;
    if (!own.openReader(settings)) {
        end(false, own.lastError());
        return;
    }
    {
        const std::lock_guard<std::mutex> lock(handleMutex_);
        handle_ = own.nativeHandle();
        engine_ = own.engine();
    }
    // The handle is given back before the connection closes.
    struct Release {
        RowStream* s;
        ~Release() {
            const std::lock_guard<std::mutex> lock(s->handleMutex_);
            s->handle_ = nullptr;
        }
    } release{this};
    if (stop_) {
        end(true, QStringLiteral("The read was stopped."));
        return;
    }
    try {
        if (timeout > 0)
            own.setCommandTimeout(timeout);
        int columns = -1;
        auto batch = std::make_shared<Batch>();
        int inBatch = 0;
        for (const Statement& piece : pieces) {
            if (stop_)
                throw ReadStopped();
            Connection::Run r = own.run(piece.sql, piece.params);
            QSqlQuery& q = r.query();
            if (columns < 0) {
                const QSqlRecord rec = q.record();
                columns = rec.count();
                const std::lock_guard<std::mutex> lock(mutex_);
                for (int i = 0; i < columns; ++i) {
                    names_ << rec.fieldName(i);
                    const QString key = rec.fieldName(i).toLower();
                    if (!index_.contains(key))
                        index_.insert(key, i);
                }
                batch->reserve(kBatchRows * columns);
            }
            const int cells = std::min(columns, q.record().count());
            while (q.next()) {
                if (stop_)
                    throw ReadStopped();
                for (int i = 0; i < columns; ++i)
                    batch->push_back(i < cells ? q.value(i) : QVariant());
                if (++inBatch == kBatchRows) {
                    publish(std::move(batch), inBatch);
                    batch = std::make_shared<Batch>();
                    batch->reserve(kBatchRows * columns);
                    inBatch = 0;
                }
            }
            if (stop_) // an interrupted statement ends as if it had no more rows
                throw ReadStopped();
        }
        if (inBatch > 0)
            publish(std::move(batch), inBatch);
    } catch (const ReadStopped&) {
        end(true, QStringLiteral("The read was stopped."));
        return;
    } catch (const DbError& e) {
        end(true, e.message(), e.nativeCode());
        return;
    }
    end(true);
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
