#pragma once

#include "platform/db/Connection.h"
#include "platform/db/Transaction.h"

#include <functional>
#include <mutex>

namespace testsupport {

// Runs `action` once, at the next commit on `connection`: in a commit step, after the
// transaction's last statement and before its save token and its COMMIT, the transaction still
// holding what it locked and wrote. An action that throws fails that commit. Forgotten when this
// goes, whether it ran or not. One at a time, set and run in the test's own thread.
class AtNextCommit {
public:
    AtNextCommit(db::Connection& connection, std::function<void()> action) {
        static const bool registered = [] {
            db::registerCommitStep(QStringLiteral("a test's action at a commit"),
                                   [](db::Connection& c) {
                                       std::function<void()> action;
                                       {
                                           const std::lock_guard<std::mutex> held(guard());
                                           Pending& p = pending();
                                           if (&c != p.at || !p.action)
                                               return;
                                           action = std::move(p.action);
                                           p = Pending{};
                                       }
                                       action();
                                   });
            return true;
        }();
        Q_UNUSED(registered);
        const std::lock_guard<std::mutex> held(guard());
        pending() = Pending{&connection, std::move(action)};
    }
    ~AtNextCommit() {
        const std::lock_guard<std::mutex> held(guard());
        pending() = Pending{};
    }
    AtNextCommit(const AtNextCommit&) = delete;
    AtNextCommit& operator=(const AtNextCommit&) = delete;

    // Whether the action is still to run.
    bool waiting() const {
        const std::lock_guard<std::mutex> held(guard());
        return static_cast<bool>(pending().action);
    }

private:
    struct Pending {
        db::Connection* at = nullptr;
        std::function<void()> action;
    };
    static Pending& pending() {
        static Pending p;
        return p;
    }
    static std::mutex& guard() {
        static std::mutex m;
        return m;
    }
};

} // namespace testsupport
