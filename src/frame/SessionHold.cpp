#include "frame/SessionHold.h"

#include "frame/Settings.h"
#include "platform/db/Connection.h"
#include "platform/db/RecordSet.h"
#include "platform/ui/MessageBox.h"

namespace frame {

namespace {

const QString kSessionRows = QStringLiteral("SessionInfo");

// The session a save writes into beside the current one and the one the settings name, as
// stored now.
struct SessionFacts {
    bool named = false; // a row holds the session
    QString title;
    bool current = false;
    qint64 currentId = 0; // 0: no session is current
    QString currentTitle;
    QString settingsTitle; // the settings' session's
};

db::Statement sessionLook(qint64 sessionId) {
    return db::Statement(
        QStringLiteral("SELECT SessionID, SessionTitle, CurrentSession FROM SessionInfo "
                       "WHERE SessionID IN (?, ?) OR CurrentSession = 1 ORDER BY SessionID"),
        {sessionId, gCurrentSessionID});
}

// A session no row names is told by its number.
QString titleOf(qint64 sessionId) {
    return QStringLiteral("No. %1").arg(sessionId);
}

SessionFacts factsOf(db::RecordSet rows, qint64 sessionId) {
    SessionFacts f;
    f.title = titleOf(sessionId);
    f.settingsTitle = titleOf(gCurrentSessionID);
    for (rows.moveFirst(); !rows.eof(); rows.moveNext()) {
        const qint64 id = rows.integer(QStringLiteral("SessionID"));
        const QString title = rows.text(QStringLiteral("SessionTitle"));
        const bool current = rows.integer(QStringLiteral("CurrentSession")) == 1;
        if (current && f.currentId == 0) {
            f.currentId = id;
            f.currentTitle = title;
        }
        if (id == sessionId) {
            f.named = true;
            f.title = title;
            f.current = current;
        }
        if (id == gCurrentSessionID)
            f.settingsTitle = title;
    }
    return f;
}

QString quoted(const QString& title) {
    return QLatin1Char('"') + title.trimmed() + QLatin1Char('"');
}

// The words of a save into `sessionId` as the session stands (`f`); empty when it may be written.
QString refusalOf(const SessionFacts& f, qint64 sessionId, SessionWrite write) {
    // Nothing started yet: there is no session to close.
    if (f.currentId == 0 && !f.named)
        return {};
    if (f.current && sessionId == gCurrentSessionID)
        return {};
    const QString now =
        f.currentId != 0 ? quoted(f.currentTitle) + QStringLiteral(" Is The Current Session Now.")
                         : QStringLiteral("No Session Is Current.");
    if (f.current) {
        // The record is of the current session, but this workstation still works in the one
        // its settings named when they were loaded: another workstation has closed it since.
        return QStringLiteral("The Session %1 This Workstation Worked In Is Closed And %2 "
                              "This Workstation Works In It From Now On; Nothing Was %3. "
                              "Please Try Again.")
            .arg(quoted(f.settingsTitle), now,
                 write == SessionWrite::Delete ? QStringLiteral("Deleted")
                                               : QStringLiteral("Saved"));
    }
    const QString head =
        QStringLiteral("The Session %1 Is Closed And %2").arg(quoted(f.title), now);
    switch (write) {
    case SessionWrite::NewDocument:
        return head + (f.currentId != 0
                           ? QStringLiteral(" This Document Was Not Saved: Cancel It, Then "
                                            "Enter It Again With New In The Session %1.")
                                 .arg(quoted(f.currentTitle))
                           : QStringLiteral(" This Document Was Not Saved."));
    case SessionWrite::NewRecord:
        return head + QStringLiteral(" Nothing Was Saved. This Workstation Works In The Current "
                                     "Session From Now On: Please Save Again.");
    case SessionWrite::Change:
        return head + QStringLiteral(" A Document Of A Closed Session Can Be Viewed But Not "
                                     "Changed, So Your Change Was Not Saved.");
    case SessionWrite::Delete:
        return head + QStringLiteral(" A Document Of A Closed Session Can Be Viewed But Not "
                                     "Changed, So It Was Not Deleted.");
    }
    return head;
}

// The settings name a session closed since they were loaded: loaded again, as a log-on loads
// them.
void followStoredSession(const SessionFacts& f) {
    if (f.currentId != 0 && f.currentId != gCurrentSessionID)
        LoadApplicationSettingsQuietly();
}

} // namespace

SessionClosed::SessionClosed(const QString& text)
    : db::SaveRefused(text, kClosedSessionTitle, true) {}

void HoldCurrentSession(db::Connection& c, qint64 sessionId, SessionWrite write) {
    db::shareRows(c, kSessionRows, {sessionId});
    c.queryLater(sessionLook(sessionId), [sessionId, write](const db::RecordSet& rows) {
        if (const QString why = refusalOf(factsOf(rows, sessionId), sessionId, write);
            !why.isEmpty())
            throw SessionClosed(why);
    });
}

QString SessionRefusal(db::Connection& c, qint64 sessionId, SessionWrite write) {
    const db::Statement look = sessionLook(sessionId);
    const SessionFacts f = factsOf(c.query(look.sql, look.params), sessionId);
    const QString why = refusalOf(f, sessionId, write);
    if (!why.isEmpty())
        followStoredSession(f);
    return why;
}

bool FollowCurrentSession(db::Connection& c) {
    const db::Statement look = sessionLook(gCurrentSessionID);
    const SessionFacts f = factsOf(c.query(look.sql, look.params), gCurrentSessionID);
    if (f.currentId == 0 || f.current)
        return false;
    if (!LoadApplicationSettings())
        return false;
    ui::msgInformation(QStringLiteral("The Session %1 Is Closed And %2 Is The Current Session "
                                      "Now: New Records Are Entered In It.")
                           .arg(quoted(f.title), quoted(f.currentTitle)),
                       kClosedSessionTitle);
    return true;
}

bool WaitedForSessionStart(const db::DbError& error) {
    return db::waitedForSharedRows(error);
}

QString sessionStartWaitText() {
    return QStringLiteral("A New Accounting Session Is Being Started At Another Workstation, So "
                          "Nothing Was Saved. Please Try Again In A Moment.");
}

} // namespace frame
