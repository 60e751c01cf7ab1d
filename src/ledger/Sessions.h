#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QtGlobal>

#include <stdexcept>

class QWidget;

namespace db {
class Connection;
}

// Accounting sessions: starting one, closing the one that was current and carrying its account
// balances and stock forward into the new one. The procedures that take a connection work
// inside the caller's open transaction and never begin, commit or roll one back; a failed
// statement throws db::DbError to the caller.
namespace ledger {

// Gives every Detail account that has none an opening row in the session (0, 0, 0).
void sp_InsertIntoSessionBalances(db::Connection& connection, qint64 sessionId);
// Gives every product that has none an opening stock row in the session (all zero).
void sp_InsertIntoStockBalances(db::Connection& connection, qint64 sessionId);
// Writes the closing result of the session: one SessionBalancesInc row for each revenue and
// expense Detail account whose ending balance in the session is not zero, replacing the rows a
// previous closing of the session wrote. A session without rows or vouchers writes nothing.
void sp_InsertSessionEndingBalances(db::Connection& connection, qint64 sessionId);
// A session's ending stock is not stored apart: it is the session's opening stock plus its
// movements, and it reaches the next session's opening rows when the session is closed
// (CarryForwardStock). Nothing is written; any id is accepted.
void sp_InsertStockEndingBalances(db::Connection& connection, qint64 sessionId);

// Opens a working date for the session: a new DailyBalances row marked current, or, when the
// date is open already (a daily closing opened it in advance), that row marked current and
// given to the session. A date is never opened twice.
void OpenWorkingDate(db::Connection& connection, const QDate& date, qint64 sessionId);

// The new session's openings from the closed session's endings (every voucher of the closed
// session counts). Balance-sheet accounts ("ASSESTS", "LIABILITIES", "EQUITY", "CAPITAL")
// take their ending balance as the opening: debit positive in OpeningBal and DrAmount, a
// credit in OpeningBal and CrAmount as a negative number. Revenue, expense and adjustment
// accounts ("REVENUES", "EXPENSES", "ADJUST") open at 0; their endings become the closed
// session's SessionBalancesInc rows, and their net result is added to the opening of
// `equityAccount` (callers pass gEquityAccount), so the new session's openings balance as the
// closed session's ledger did. A result other than 0 needs an equity account that is an
// existing Detail account whose opening row the update finds: otherwise the closing is refused
// with db::SaveRefused and equityAccountMissingText(), and the caller rolls everything back.
void CarryForwardAccountBalances(db::Connection& connection, qint64 closedSessionId,
                                 qint64 newSessionId, qint64 equityAccount);
// "Equity Account is not Defined in Application Configuration..."
QString equityAccountMissingText();
// Every product's opening stock in the new session from its ending quantity and value in the
// closed session (every movement of the closed session counts): OpeningBal the ending quantity,
// StockIn it when positive, otherwise StockOut it with its sign, StockAmount the ending value at
// cost (the opening's value and every movement at the cost it moved the stock at, so that the
// new session's average cost goes on where the closed one left it), and StockRate the ending
// value over the ending quantity when that quantity is above 0.
void CarryForwardStock(db::Connection& connection, qint64 closedSessionId, qint64 newSessionId);

// The new session's opening rows seeded and the closed session's balances and stock carried
// into them (the closing's result to `equityAccount`), inside the start's transaction.
void CarrySessionForward(db::Connection& connection, qint64 closedSessionId, qint64 newSessionId,
                         qint64 equityAccount);
// A figure a closed session closes at that the session after it (by SessionID) does not open
// with: an account's ending balance against its opening (the carry's, the closing's result in
// the equity account), or a product's ending quantity and value against its opening ones.
struct CarryDifference {
    QString closedSession;
    QString nextSession;
    bool product = false;
    qint64 key = 0; // the account's number or the product's id
    QString title;
    double closing = 0; // the balance, or the quantity
    double opening = 0;
    double closingValue = 0; // a product's value
    double openingValue = 0;
};
// Every such figure of every closed session and the session after it, accounts by number, then
// products by id; `equityAccount` the account the closing's result goes to. Reads only.
QList<CarryDifference> CarryDifferences(db::Connection& connection, qint64 equityAccount);
// The differences in words, a line each (the first 30, then how many more); empty for none.
QString CarryDifferencesText(const QList<CarryDifference>& differences);

// The closing part of a session start, after the new session's rows exist: reloads the
// settings (the new session becomes gCurrentSessionID), seeds the new session's opening rows
// and carries the closed session's balances and stock forward.
void CloseSessionAndCarryForward(db::Connection& connection, qint64 closedSessionId,
                                 qint64 newSessionId);

// Inserts the session as the one current session in place of `closedSessionId` (0 when there is
// none): that session's lock is taken first, so the saves under way in it end before (a lock
// wait that runs out stops the start: StartWaitedForSaves), then it loses its mark;
// SessionStartConflict when another one is current. Returns the new session's id.
qint64 InsertCurrentSession(db::Connection& connection, qint64 closedSessionId,
                            const QString& title, const QDate& from, const QDate& to);

// The first statements of a session start, which close `closedSessionId` (InsertCurrentSession),
// insert the new session as the current one (title trimmed, line breaks removed) and make its
// first date the one current working date. Returns the new session's id.
qint64 BeginNewSession(db::Connection& connection, qint64 closedSessionId, const QString& title,
                       const QDate& from, const QDate& to);
// The statements of a session start from the sessions window: closes the session the settings
// name as current (refused with SessionStartConflict when another one is current), inserts the new
// session as the current one (title trimmed, line breaks removed), makes its first date the one
// current working date and carries the balances forward. Returns the new session's id.
qint64 InsertNewSession(db::Connection& connection, const QString& title, const QDate& from,
                        const QDate& to);

// Starts a new session in one transaction with the main window disabled (the caller has
// validated the title and the dates). On a database error everything is rolled back, the
// settings are loaded again, the error is shown and the result is false; a start that comes
// too late (SessionStartConflict) shows its own text.
bool StartNewSession(const QString& title, const QDate& from, const QDate& to);

// A start stopped because saves under way in the session it closes (or, on SQLite, any other
// write) did not end within the lock wait; told in startWaitText's words.
bool StartWaitedForSaves(const std::exception& error);
// "Documents Were Still Being Saved At Other Workstations After 5 Seconds, So The New Session
// Was Not Started And Nothing Was Changed. Please Try Again In A Moment."
QString startWaitText(int seconds);

// Loads the settings inside an open transaction; a load that fails throws, so that nothing
// is written for a session the settings do not name.
void ReloadSettingsOrThrow();

// A session must not start after it ends: "Session Start Date Can't Be After Its End Date."
// (information), the focus to `focusOnRefusal`; false when refused.
bool CheckSessionDates(const QDate& from, const QDate& to, QWidget* focusOnRefusal);

// A session start that comes too late: another workstation has started a session since this
// one loaded its settings. Its text is "Sorry, same working Date Session already exist ...".
class SessionStartConflict : public std::runtime_error {
public:
    SessionStartConflict();
    static QString text();
};
// Throws SessionStartConflict when a session other than `sessionId` (any session when it is 0)
// is marked current, so that only one session is ever current.
void RefuseIfOtherSessionCurrent(db::Connection& connection, qint64 sessionId);
// After a failed start: was it refused because another workstation's session became current
// meanwhile? The database allows one current session only, so a start that raced another one
// fails on its insert; the user hears the conflict rather than the database's words.
bool StartCameTooLate(const std::exception& error, qint64 closedSessionId);

} // namespace ledger
