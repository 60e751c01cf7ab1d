#pragma once

// What the window tests and the window benchmark wait for: a window idle again. Free of the test
// framework, so that a benchmark takes it too.

#include <QCoreApplication>
#include <QEvent>
#include <QObject>

namespace testsupport {

// Runs the queued work and deferred deletes of the windows until none is left: a round of
// events may post the next (a list that widens a window asks for its layout again, which resizes
// the window, whose frame lays itself out ...), so rounds run until one delivers no event at all.
inline void runPendingEvents() {
    struct Delivered : QObject {
        int events = 0;
        bool eventFilter(QObject*, QEvent*) override {
            ++events;
            return false;
        }
    } delivered;
    QCoreApplication::instance()->installEventFilter(&delivered);
    for (int round = 0; round < 200; ++round) {
        delivered.events = 0;
        QCoreApplication::processEvents();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        if (delivered.events == 0)
            break;
    }
    QCoreApplication::instance()->removeEventFilter(&delivered);
}

} // namespace testsupport
