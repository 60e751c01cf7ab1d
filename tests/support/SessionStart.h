#pragma once

// The next accounting session started while a window is at work: by another workstation (the
// sessions window's statements on a connection of its own) or by this one (the sessions window's
// operation itself); and what the closed sessions close at against what the sessions after them
// open with. Header only, for the test programs whose windows link the ledger.
#include "OtherWorkstation.h"

#include "frame/Settings.h"
#include "ledger/Sessions.h"
#include "platform/db/Connection.h"
#include "platform/db/Transaction.h"

#include <QDate>
#include <QString>

#include <gtest/gtest.h>

namespace testsupport {

// What a window tells of a document of a closed session changed, deleted or entered new, and of
// a new record whose session was closed meanwhile: the closed session's title, the current one's.
inline QString closedSessionChange(const QString& closed, const QString& current) {
    return QStringLiteral("The Session \"%1\" Is Closed And \"%2\" Is The Current Session Now. A "
                          "Document Of A Closed Session Can Be Viewed But Not Changed, So Your "
                          "Change Was Not Saved.")
        .arg(closed, current);
}
inline QString closedSessionDelete(const QString& closed, const QString& current) {
    return QStringLiteral("The Session \"%1\" Is Closed And \"%2\" Is The Current Session Now. A "
                          "Document Of A Closed Session Can Be Viewed But Not Changed, So It Was "
                          "Not Deleted.")
        .arg(closed, current);
}
inline QString closedSessionNewDocument(const QString& closed, const QString& current) {
    return QStringLiteral("The Session \"%1\" Is Closed And \"%2\" Is The Current Session Now. "
                          "This Document Was Not Saved: Cancel It, Then Enter It Again With New "
                          "In The Session \"%2\".")
        .arg(closed, current);
}
inline QString closedSessionNewRecord(const QString& closed, const QString& current) {
    return QStringLiteral("The Session \"%1\" Is Closed And \"%2\" Is The Current Session Now. "
                          "Nothing Was Saved. This Workstation Works In The Current Session From "
                          "Now On: Please Save Again.")
        .arg(closed, current);
}

// PostgreSQL: the sessions a fixture stored under keys of its own are passed by the identity, so
// that a session started afterwards takes the next key, as it does after sessions the program
// started (SQLite's keys follow the highest stored by themselves).
inline void sessionKeysAfterStored(db::Connection& c) {
    if (c.engine() == db::Engine::PostgreSQL)
        c.scalar(QStringLiteral("SELECT setval(pg_get_serial_sequence('sessioninfo', 'sessionid'), "
                                "(SELECT MAX(SessionID) FROM SessionInfo))"));
}

// The statements of a session start on `c`, in the transaction it holds: `closed` loses its mark,
// the new session (`title`, from `from` for a year) becomes the current one and is given the
// closed one's balances and stock (its result to the equity account `equity`). The new
// session's key.
inline qint64 startSessionOn(db::Connection& c, qint64 closed, const QString& title,
                             const QDate& from, qint64 equity) {
    const qint64 started =
        ledger::BeginNewSession(c, closed, title, from, from.addYears(1).addDays(-1));
    ledger::CarrySessionForward(c, closed, started, equity);
    return started;
}

// Another workstation starts the next session, closing `closed` (by default the session this
// workstation's settings name), and commits; this workstation's settings are left as they are.
// The new session's key.
inline qint64 startSessionElsewhere(db::Connection& mine, const QString& title, const QDate& from,
                                    qint64 closed = 0) {
    const qint64 closing = closed > 0 ? closed : gCurrentSessionID;
    const qint64 equity = static_cast<qint64>(gEquityAccount);
    qint64 started = 0;
    OtherWorkstation other(mine.settings(), [&](db::Connection& c) {
        db::Transaction t(c, db::Transaction::Save);
        started = startSessionOn(c, closing, title, from, equity);
        t.commit();
    });
    const QString error = other.join();
    EXPECT_EQ(error, QString()) << "the other workstation's start";
    return started;
}

// The figures the closed sessions close at that the sessions after them do not open with, in
// words; empty when every one was carried.
inline QString carriedApart(db::Connection& c) {
    return ledger::CarryDifferencesText(
        ledger::CarryDifferences(c, static_cast<qint64>(gEquityAccount)));
}

} // namespace testsupport
