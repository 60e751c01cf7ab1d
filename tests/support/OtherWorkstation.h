#pragma once

#include "platform/db/Connection.h"
#include "platform/db/Transaction.h"

#include <QThread>

#include <QString>

#include <atomic>
#include <functional>
#include <thread>

namespace testsupport {

// Another workstation at work while the test holds its own transaction: `work` runs in a thread
// of its own on a second connection to the test's database (command time-out 20 s). done() says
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

} // namespace testsupport
