#pragma once

#include "platform/db/Statement.h"

#include <QDate>
#include <QDateTime>
#include <QString>
#include <QVariant>
#include <QtGlobal>

#include <optional>

namespace db {
class Connection;
}

// The read-only look-ups over the ledger tables and the account columns of other subsystems'
// tables. Each returns its stated default when no row is found or the column is empty; the
// caller decides what the default means. They write nothing and run inside whatever
// transaction the caller has open; a failed statement throws db::DbError.
namespace ledger {

// The id of an opened working date; 0 when the date was never opened.
int GetDailyBalancesID(db::Connection& connection, const QDate& workingDate);

// The session's last day when `wantEnd`, else its first day (at midnight); the current date
// and time when the session or the date is missing.
QDateTime GetSessionDate(db::Connection& connection, int sessionId, bool wantEnd);

// An account's balance in a session, debit positive: its opening in that session plus the
// debits less the credits of the session's voucher lines. Lines count only for an account that
// has its opening row in the session, and the opening counts once whatever lines there are.
//
// Before the start of `date`; 0 when the account has no opening row in the session.
double GetAccountBalanceBefore(db::Connection& connection, qint64 accountNo, const QDate& date,
                               int sessionId);
// Before `date`, or over the whole session when `allDates`; empty when the account has no
// opening row in the session (callers read empty as 0).
std::optional<double> GetAccountBalance(db::Connection& connection, qint64 accountNo,
                                        const QDate& date, int sessionId, bool allDates);
// The one read GetAccountBalance makes, for a caller that asks it of the server together with
// other reads (Connection::queryEach): inside a Connection::ReadsOnce scope GetAccountBalance then
// finds it read.
db::Statement AccountBalanceSql(db::Connection& connection, qint64 accountNo, const QDate& date,
                                int sessionId, bool allDates);

// The account number when an account of the typed number exists, else 0; text that is not a
// whole number finds nothing without reaching the database.
int AccountExists(db::Connection& connection, const QString& accountNoText);
// The account number as text when the account exists, else "".
QString GetAccountNoText(db::Connection& connection, qint64 accountNo);
QString GetAccountTitle(db::Connection& connection, qint64 accountNo); // "" when none
QString GetAccountType(db::Connection& connection, qint64 accountNo);  // "" when none
QString GetAccountLevel(db::Connection& connection, qint64 accountNo); // "2" when none
// Whether an account of that number exists and is a Detail account, one that takes voucher
// lines (never 0).
bool IsDetailAccount(db::Connection& connection, qint64 accountNo);

// The next Detail number under a heading: its highest child + 1, the heading + 1 for the first.
int GetNextAccountNo(db::Connection& connection, qint64 parentAccount);
// The next General number under a heading: its highest child plus a step set by the heading's
// trailing zeros (5 give 10000 ... 1 gives 1); 0 when the heading has no child yet or its
// number ends in no zero.
int GetNextChildAccountNo(db::Connection& connection, qint64 parentAccount);
// The number proposed for a new General account under a heading: GetNextChildAccountNo, or for
// the heading's first child the heading plus its step (110000 under 100000); 0 when the heading's
// number ends in no zero.
int ProposedChildAccountNo(db::Connection& connection, qint64 parentAccount);

QString GetPartyAccountNo(db::Connection& connection, qint64 partyId); // "" when none
// The same from the party's AccountNo read by a statement of the caller's (NULL when there is no
// such party).
QString PartyAccountNoOf(const QVariant& storedAccountNo);
QString GetPartyDrPercent(db::Connection& connection, qint64 partyId); // "0" when none
// The next account for a party of the sector: the highest account under the sector's
// associated heading + 1, the heading + 1 for the first; 0 when the sector has no associated
// heading.
int GetNextPartyAccountNo(db::Connection& connection, qint64 sectorId);
int GetSectorAssociatedAccount(db::Connection& connection, qint64 sectorId); // 0 when none
QString GetEmployeeName(db::Connection& connection, qint64 employeeCode);    // "" when none
// The statement GetEmployeeName reads: a build that reads it ahead with its own reads, in their
// round trip, finds it read once (db::Connection::ReadsOnce).
db::Statement EmployeeNameRead(qint64 employeeCode);
// The same as GetNextPartyAccountNo for an employee of the staff group.
int GetNextEmployeeAccountNo(db::Connection& connection, qint64 staffGroupId);
int GetStaffGroupAssociatedAccount(db::Connection& connection, qint64 staffGroupId); // 0: none

// The unit's cash account; `cashAccount` (callers pass gCashAccount) when the unit is missing
// or has none.
qint64 GetBusinessUnitCashAccount(db::Connection& connection, qint64 businessUnitId,
                                  qint64 cashAccount);
// The same from the unit's CashAccount read by a statement of the caller's (NULL when there is no
// such unit).
qint64 BusinessUnitCashAccountOf(const QVariant& storedCashAccount, qint64 cashAccount);
qint64 GetChargesAccountNo(db::Connection& connection, qint64 chargesId);           // 0: none
qint64 GetPanelCompanyAccountNo(db::Connection& connection, qint64 panelCompanyId); // 0: none

} // namespace ledger
