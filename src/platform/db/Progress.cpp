/*
 * Keeps the reports in scope on each thread as a chain linked through outer_ and passes steps and
 * signs of life to the innermost one, with AliveWhileBusy feeding it from SQLite's progress
 * handler while a statement runs.
 */
#include "platform/db/Progress.h"

#include <sqlite3.h>

namespace db {

namespace {

thread_local ProgressReport* tCurrentReport = nullptr;

// About a hundred thousand virtual machine steps between two signs of life: a few milliseconds.
constexpr int kStepsBetweenSigns = 100000;

int signOfLife(void*) {
    reportAlive();
    // Zero lets the statement go on; any other value would make SQLite interrupt it.
    return 0;
}

} // namespace

ProgressReport::ProgressReport(Step step, Alive alive)
    : step_(std::move(step)), alive_(std::move(alive)), outer_(tCurrentReport) {
    tCurrentReport = this;
}

ProgressReport::~ProgressReport() {
    tCurrentReport = outer_;
}

void reportStep(const QString& step) {
    if (tCurrentReport && tCurrentReport->step_)
        tCurrentReport->step_(step);
}

void reportAlive() {
    if (tCurrentReport && tCurrentReport->alive_)
        tCurrentReport->alive_();
}

AliveWhileBusy::AliveWhileBusy(sqlite3* handle) : handle_(handle) {
    // A null handle_ also tells the destructor that no handler was set here.
    if (handle_ && tCurrentReport)
        sqlite3_progress_handler(handle_, kStepsBetweenSigns, signOfLife, nullptr);
    else
        handle_ = nullptr;
}

AliveWhileBusy::~AliveWhileBusy() {
    if (handle_)
        sqlite3_progress_handler(handle_, 0, nullptr, nullptr);
}

} // namespace db
