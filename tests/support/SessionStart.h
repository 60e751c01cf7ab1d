#pragma once

// The next accounting session started while a window is at work: by another workstation (the
// sessions window's statements on a connection of its own) or by this one (the sessions window's
// operation itself); and what the closed sessions close at against what the sessions after them
// open with. Header only, for the test programs whose windows link the ledger.
#include "OtherWorkstation.h"
#include "TestDatabase.h"

#include "frame/DataForm.h"
#include "frame/Settings.h"
#include "ledger/Sessions.h"
#include "platform/db/Connection.h"
#include "platform/db/Transaction.h"
#include "platform/ui/MessageBox.h"

#include <QDate>
#include <QElapsedTimer>
#include <QPushButton>
#include <QString>
#include <QStringList>
#include <QTest>

#include <functional>

#include <gtest/gtest.h>

namespace testsupport {

// What a window tells of a document of a closed session changed, deleted or entered new, and of
// a new record whose session was closed meanwhile: the closed session's title, the current one's.
inline QString closedSessionWords(const QString& closed, const QString& current,
                                  const QString& then) {
    return QStringLiteral("The Session \"%1\" Is Closed And \"%2\" Is The Current Session Now. ")
               .arg(closed, current) +
           then;
}
inline QString closedSessionChange(const QString& closed, const QString& current) {
    return closedSessionWords(closed, current,
                              QStringLiteral("A Document Of A Closed Session Can Be Viewed But Not "
                                             "Changed, So Your Change Was Not Saved."));
}
inline QString closedSessionDelete(const QString& closed, const QString& current) {
    return closedSessionWords(closed, current,
                              QStringLiteral("A Document Of A Closed Session Can Be Viewed But Not "
                                             "Changed, So It Was Not Deleted."));
}
inline QString closedSessionNewDocument(const QString& closed, const QString& current) {
    return closedSessionWords(closed, current,
                              QStringLiteral("This Document Was Not Saved: Cancel It, Then Enter "
                                             "It Again With New In The Session \"%1\".")
                                  .arg(current));
}
inline QString closedSessionNewRecord(const QString& closed, const QString& current) {
    return closedSessionWords(closed, current,
                              QStringLiteral("Nothing Was Saved. This Workstation Works In The "
                                             "Current Session From Now On: Please Save Again."));
}

// Edit and Delete pressed on the document `w` shows, of the closed session `closed`: each refused
// in words before its question, and the window still browsing.
inline void expectEditAndDeleteRefused(DataForm* w, ui::ScriptedMessages& messages,
                                       const QString& closed, const QString& current) {
    for (QPushButton* button : {w->cmd_Edit, w->cmd_Delete}) {
        messages.clear();
        QTest::mouseClick(button, Qt::LeftButton);
        EXPECT_EQ(messages.texts(),
                  QStringList{button == w->cmd_Edit ? closedSessionChange(closed, current)
                                                    : closedSessionDelete(closed, current)})
            << button->objectName().toStdString();
        EXPECT_EQ(w->FormMode(), DataForm::ModeBrowse);
    }
}

// PostgreSQL: the sessions a fixture stored under keys of its own are passed by the identity, so
// that a session started afterwards takes the next key, as it does after sessions the program
// started (SQLite's keys follow the highest stored by themselves).
inline void sessionKeysAfterStored(db::Connection& c) {
    if (c.engine() == db::Engine::PostgreSQL)
        c.scalar(QStringLiteral("SELECT setval(pg_get_serial_sequence('sessioninfo', 'sessionid'), "
                                "(SELECT MAX(SessionID) FROM SessionInfo))"));
}

// The equity account a closing adds the session's result to: a Detail account under the delivered
// EQUITY heading, named in the settings row (which every settings load reads) and in the settings.
inline void useEquityAccount(db::Connection& c, qint64 account = 310001) {
    asOwner(c, [account](db::Connection& owner) {
        owner.execute(QStringLiteral("INSERT INTO Accounts (AccountNo, AccountTitle, AccountType, "
                                     "AccountNature, ParentAccount, AccountLevel) VALUES (?, "
                                     "'Owner''s Equity', 'EQUITY', 'Detail', 300000, 2)"),
                      {account});
        owner.execute(QStringLiteral("UPDATE gen_AppConfig SET EquityAccount = ?"), {account});
    });
    gEquityAccount = static_cast<double>(account);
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

// A save pressed (`press`, on `mine`) and another workstation's start of the next session,
// closing `session`, at the same moment: the save holds the session first and commits once the
// start waits for it (`saveFirst`), or the start holds it first and commits once the save waits
// for it. The other's error, empty when none; the run took less than the lock wait.
inline QString saveBesideAStart(db::Connection& mine, bool saveFirst, qint64 session,
                                const QString& title, const QDate& from,
                                const std::function<void()>& press) {
    const qint64 equity = static_cast<qint64>(gEquityAccount);
    const auto start = [&](db::Connection& other) {
        startSessionOn(other, session, title, from, equity);
    };
    QElapsedTimer took;
    took.start();
    const QString error = saveFirst ? actBeforeAnotherWrites(mine, start, press)
                                    : actAfterAnotherWrites(mine, start, press);
    EXPECT_LT(took.elapsed(), 1000 * db::Connection::kLockWaitSeconds);
    return error;
}

// The figures the closed sessions close at that the sessions after them do not open with, in
// words; empty when every one was carried.
inline QString carriedApart(db::Connection& c) {
    return ledger::CarryDifferencesText(
        ledger::CarryDifferences(c, static_cast<qint64>(gEquityAccount)));
}

} // namespace testsupport
