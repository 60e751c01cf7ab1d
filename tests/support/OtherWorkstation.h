#pragma once

#include "platform/db/Connection.h"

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
    OtherWorkstation(const db::ConnectionSettings& settings, std::function<void(db::Connection&)> work)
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

} // namespace testsupport
