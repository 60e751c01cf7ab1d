#pragma once

#include <QString>

#include <functional>
#include <utility>

struct sqlite3;

// What a long piece of database work (a restore, the schema's steps, the backup before them) tells
// whoever waits for it on the same thread: the step it is at, and, often, that it is still at
// work, so that a window can show the step and keep answering. With no report installed on the
// thread, nothing is told.
namespace db {

class ProgressReport {
public:
    using Step = std::function<void(const QString& step)>;
    using Alive = std::function<void()>;
    // Installed on this thread for its scope (the innermost one hears every report).
    ProgressReport(Step step, Alive alive);
    ~ProgressReport();
    ProgressReport(const ProgressReport&) = delete;
    ProgressReport& operator=(const ProgressReport&) = delete;

private:
    friend void reportStep(const QString& step);
    friend void reportAlive();
    Step step_;
    Alive alive_;
    ProgressReport* outer_;
};

// The step the work is at now, in words ("Copying the rows of the table Voucher").
void reportStep(const QString& step);
// The work goes on: called often (between rows, pages or statements), cheap when nobody listens.
void reportAlive();

// While it is in scope, a long statement of the SQLite connection `handle` reports itself alive
// now and then (its progress handler); nothing for a null handle.
class AliveWhileBusy {
public:
    explicit AliveWhileBusy(sqlite3* handle);
    ~AliveWhileBusy();
    AliveWhileBusy(const AliveWhileBusy&) = delete;
    AliveWhileBusy& operator=(const AliveWhileBusy&) = delete;

private:
    sqlite3* handle_;
};

} // namespace db
