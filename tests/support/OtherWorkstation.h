#pragma once

#include "AtNextCommit.h"
#include "TestDatabase.h"

#include "platform/db/Connection.h"
#include "platform/db/Transaction.h"

#include <QDeadlineTimer>
#include <QThread>

#include <QString>

#include <atomic>
#include <functional>
#include <memory>
#include <thread>

namespace testsupport {

// What a window tells of a record another workstation deleted or changed meanwhile.
inline const QString kGoneElsewhere =
    QStringLiteral("This Record No Longer Exists. It Was Deleted From Another Workstation.");
inline const QString kChangedElsewhere = QStringLiteral(
    "This Record Was Changed On Another Workstation Since It Was Shown, So Your Change Was Not "
    "Saved. Please Cancel, Look At It Again And Enter Your Change Once More.");
inline const QString kChangedNotDeleted =
    QStringLiteral("This Record Was Changed On Another Workstation Since It Was Shown, So It Was "
                   "Not Deleted. Please Look At It Again.");

// Another workstation at work while the test holds its own transaction: `work` runs in a thread
// of its own on a second connection to the test's database (command time-out 20 s; on PostgreSQL
// logged on as a user of every right, logOnElsewhere). done() says
// whether it has finished; join() waits for it and gives the error it met, empty when none.
class OtherWorkstation {
public:
    OtherWorkstation(const db::ConnectionSettings& settings,
                     std::function<void(db::Connection&)> work)
        : thread_([this, settings, work = std::move(work)] {
              try {
                  db::Connection c;
                  if (!c.open(settings)) {
                      error_ = c.lastError();
                  } else {
                      c.setCommandTimeout(20);
                      logOnElsewhere(c);
                      work(c);
                  }
              } catch (const std::exception& e) {
                  error_ = QString::fromLocal8Bit(e.what());
              }
              done_ = true;
          }) {}
    ~OtherWorkstation() { join(); }
    OtherWorkstation(const OtherWorkstation&) = delete;
    OtherWorkstation& operator=(const OtherWorkstation&) = delete;

    bool done() const { return done_; }
    QString join() {
        if (thread_.joinable())
            thread_.join();
        return error_;
    }

private:
    std::atomic<bool> done_{false};
    QString error_;
    std::thread thread_;
};

// Another workstation writes in its own transaction (`write`), which it holds open for 300 ms
// after writing, while `act` runs here, started once the other has written: `act` meets the
// other's locks and rows as a save at the same moment would. The other's error, empty when none.
inline QString actWhileAnotherWrites(const db::ConnectionSettings& settings,
                                     const std::function<void(db::Connection&)>& write,
                                     const std::function<void()>& act) {
    std::atomic<bool> written{false};
    OtherWorkstation other(settings, [&](db::Connection& c) {
        db::Transaction t(c);
        write(c);
        written = true;
        QThread::msleep(300);
        t.commit();
    });
    while (!written && !other.done())
        QThread::msleep(10);
    act();
    return other.join();
}

// PostgreSQL: whether the server process `pid` waits for a lock now, as `look` (a connection
// outside any transaction, so that each read is a fresh one) sees it.
inline bool waitsForALock(db::Connection& look, int pid) {
    return look.scalar(QStringLiteral("SELECT COUNT(*) FROM pg_stat_activity WHERE pid = ? AND "
                                      "wait_event_type = 'Lock'"),
                       {pid}, 0)
               .toInt() > 0;
}

// Waits until `ready` says so, at most 20 s; whether it did.
inline bool awaitUpTo20s(const std::function<bool()>& ready) {
    const QDeadlineTimer deadline(20000);
    while (!ready()) {
        if (deadline.hasExpired())
            return false;
        QThread::msleep(5);
    }
    return true;
}

// Another workstation writes first and `act` (here, on `mine`) comes second: `write` runs in the
// other's own transaction, and once it has written `act` starts. On PostgreSQL the other holds
// its transaction until `mine`'s server process waits for one of its locks, then commits, and
// `act` goes on with what the other left; on SQLite the other commits before `act` starts (its
// transaction could not start before). The other's error, empty when none.
inline QString actAfterAnotherWrites(db::Connection& mine,
                                     const std::function<void(db::Connection&)>& write,
                                     const std::function<void()>& act) {
    const bool server = mine.engine() == db::Engine::PostgreSQL;
    const int pid = server ? mine.scalar(QStringLiteral("SELECT pg_backend_pid()")).toInt() : 0;
    std::atomic<bool> written{false};
    OtherWorkstation other(mine.settings(), [&](db::Connection& c) {
        db::Connection look;
        if (server && !look.open(mine.settings()))
            throw db::DbError(look.lastError(), QString());
        db::Transaction t(c);
        write(c);
        written = true;
        if (server && !awaitUpTo20s([&] { return waitsForALock(look, pid); }))
            throw std::runtime_error("the workstation never waited for the other's locks");
        t.commit();
    });
    awaitUpTo20s([&] { return written || other.done(); });
    if (!server)
        other.join();
    act();
    return other.join();
}

// The other way round: `act` (here, on `mine`) writes first, and at its commit (after its last
// write, before COMMIT) another workstation starts `write` in its own transaction; `mine`
// commits once the other waits for its locks (PostgreSQL: the other's server process seen
// waiting; SQLite: the other about to begin, which it can only do after this commit). The
// other's error, empty when none; an `act` that never commits leaves the other to start after
// it.
inline QString actBeforeAnotherWrites(db::Connection& mine,
                                      const std::function<void(db::Connection&)>& write,
                                      const std::function<void()>& act) {
    const bool server = mine.engine() == db::Engine::PostgreSQL;
    std::unique_ptr<OtherWorkstation> other;
    std::atomic<int> otherPid{0};
    std::atomic<bool> begins{false};
    const auto start = [&] {
        other = std::make_unique<OtherWorkstation>(mine.settings(), [&](db::Connection& c) {
            if (server)
                otherPid = c.scalar(QStringLiteral("SELECT pg_backend_pid()")).toInt();
            begins = true;
            db::Transaction t(c);
            write(c);
            t.commit();
        });
    };
    QString problem;
    {
        const AtNextCommit meet(mine, [&] {
            db::Connection look;
            if (server && !look.open(mine.settings()))
                throw db::DbError(look.lastError(), QString());
            start();
            if (!awaitUpTo20s([&] {
                    return begins && (!server || (otherPid != 0 && waitsForALock(look, otherPid)));
                }))
                problem = QStringLiteral("the other workstation never waited for this one's locks");
        });
        act();
    }
    if (!other)
        start();
    const QString error = other->join();
    return problem.isEmpty() ? error : problem + QStringLiteral(" / ") + error;
}

} // namespace testsupport
