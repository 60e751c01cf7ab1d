#pragma once

#include "platform/db/Transaction.h"

#include <QString>
#include <QtGlobal>

// Only the current accounting session is written. Every save, update and delete of a record of a
// session (a document, a new party's opening row) holds that session from its transaction's first
// statement on and finds it still current there, or writes nothing and says why; a session start
// takes the same session's lock before it closes the session (ledger::StartNewSession), so a save
// is either committed before the start carries the session forward, and carried, or refused.
// A workstation's settings name the session current at their last load: one that another
// workstation has closed since is found at the next save or New, and the settings are loaded
// again (as a log-on loads them), so that the workstation works in the current session from then
// on.
namespace frame {

// What a save does to its session's records: a new document entered in the session its session
// box shows, a new record writing rows of the session the settings name (a party's opening row),
// a record changed or deleted.
enum class SessionWrite { NewDocument, NewRecord, Change, Delete };

// A save or a delete refused because the session it writes into is not the current one, or is not
// the one this workstation's settings name: nothing was written. A notice in the clerk's words;
// showing it (formcycle::reportError) loads the settings again first.
// The title of its words.
inline const QString kClosedSessionTitle = QStringLiteral("Closed Session");
class SessionClosed : public db::SaveRefused {
public:
    explicit SessionClosed(const QString& text);
};

// Inside a save's transaction, before any other lock (the session first in the order of locks):
// holds `sessionId` against a session start until the transaction ends and refuses the save
// (SessionClosed) unless it is the current session and the one the settings name. On PostgreSQL
// the hold and the look go with the transaction's next statement that is waited for, where a
// refusal is thrown; a start under way is waited for at most the lock wait (the save is then
// stopped in the words of sessionStartWaitText()). SQLite: the transaction's write lock orders it
// already; the look alone, at once. A session no row names while none is current (no session
// started yet) is no refusal.
void HoldCurrentSession(db::Connection& c, qint64 sessionId, SessionWrite write);

// The same look outside a transaction, for Edit and Delete before their questions: the words of
// the refusal a save would meet, empty when the session may be written. Settings that name a
// session closed since are loaded again here.
QString SessionRefusal(db::Connection& c, qint64 sessionId, SessionWrite write);

// At New: when the session the settings name is no longer the current one (another workstation
// started the next one), the settings are loaded again and the clerk is told that new records go
// into the current session; true when they were loaded again. Nothing, and false, when they still
// name the current session or none is current.
bool FollowCurrentSession(db::Connection& c);

// Whether `error` stopped a save's wait for a session start under way at another workstation.
bool WaitedForSessionStart(const db::DbError& error);
// "A New Accounting Session Is Being Started At Another Workstation, So Nothing Was Saved. ..."
QString sessionStartWaitText();

} // namespace frame
