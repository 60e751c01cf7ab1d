#pragma once

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QtGlobal>

#include <limits>
#include <optional>

namespace db {
class Connection;
enum class Engine;
} // namespace db

// The maintained totals of the ledger, kept by the database's triggers for every write to Voucher
// and VoucherDetails, in whole ten-thousandths of an amount: DailyAccountBalances per session,
// account, day and business unit; MonthlyBalances per session, business unit, account and month;
// SessionTotals the whole session per business unit and account. In the last two, business unit
// kEveryBusinessUnit holds every unit together. Readers take whole months from the monthly totals
// (or the whole session less the months outside the period) and the days of a partial month from
// the daily ones; they never read the lines. Every write is queued first and folded into the
// totals at a commit: on PostgreSQL by the deferred trigger of every committing transaction; on
// SQLite by the program's commit step, in batches (below). What is queued and not yet folded is
// in vw_LedgerTotalsPending, which every reader adds, so the totals read always equal the lines.
namespace ledger {

// SQLite folds the queue at the commit that finds it holding more than `queuedLines` lines, at
// the latest at the `afterCommits`-th commit of a connection since the last fold, and at once
// when another connection has committed since this one's last commit (its commits cannot be
// counted here). Each totals page is then written once for many postings instead of once for
// every posting, while what readers add stays a few pages of the queue.
struct TotalsFoldBounds {
    int queuedLines = 1000;
    int afterCommits = 100;
};
// The bounds in force: the defaults above unless the program sets others (the ledger benchmark
// measures a few).
TotalsFoldBounds CurrentTotalsFoldBounds();
void SetTotalsFoldBounds(const TotalsFoldBounds& bounds);

// Folds what is queued into the totals now, inside the caller's transaction (SQLite; on
// PostgreSQL every commit has folded its own lines already, so nothing is done). A sum beyond
// what a total holds fails it.
void FoldLedgerTotals(db::Connection& connection);

// A session's total of every unit on one account that its stored total and everything queued
// would take beyond what a total holds: its debits, or else its credits.
struct TotalBeyondItsLimit {
    qint64 sessionId = 0;
    qint64 accountNo = 0;
    bool debits = true;
};
// The totals beyond their limit among the (SessionID, AccountNo) keys that the statement `keys`
// selects (with its values `params`), by session and account; the parts are added here in 128
// bits, since what is queued may itself not fit 64.
QList<TotalBeyondItsLimit> TotalsBeyondTheirLimit(db::Connection& connection, const QString& keys,
                                                  const QVariantList& params);

// MonthlyBalances.BalanceMonth of a date: year * 100 + month (2024-07-15 gives 202407).
int BalanceMonth(const QDate& date);
// DailyAccountBalances.BalanceDay of a date: year * 10000 + month * 100 + day (20240715).
int BalanceDay(const QDate& date);
// The business unit of the monthly and the session totals that holds every unit together.
constexpr int kEveryBusinessUnit = -1;
// The month and the day under which the lines of a voucher without a date count.
constexpr int kUndatedBalanceMonth = 999999;
constexpr int kUndatedBalanceDay = 99999999;

// The most a total can hold, in ten-thousandths (922,337,203,685,477.5807).
constexpr qint64 kMostTenThousandths = std::numeric_limits<qint64>::max();
// An amount (taken to 4 decimals) in whole ten-thousandths, as the totals count it; empty when it
// is not a finite number or lies beyond the largest amount stored (db::kLargestAmount, within what
// a total holds).
std::optional<qint64> TenThousandths(double amount);

// Whole ten-thousandths written as the amount they are, exactly: 1234567 gives "123.4567".
QString TenThousandthsText(qint64 tenThousandths);

// Lines dated `from` <= date < `until`, counted with `sign` (1 or -1).
struct DaySpan {
    QDate from;
    QDate until;
    int sign = 1;
};

// A range of whole days read from the totals: the whole months firstMonth <= BalanceMonth <
// endMonth of the monthly totals, plus or minus the day spans of the daily ones. A partial month
// at an edge is read from its days, or as the whole month less the days of the rest of it,
// whichever covers fewer days, so a range never reads more than about half a month of days at
// each edge; a range of a few days within one month is read from its days alone. The range
// before a date and the range from it choose alike at that date's month (on a tie too), so the
// two take the very same span of days, which a reader of both reads once.
struct MonthsAndDays {
    int firstMonth = 0;
    int endMonth = 0;
    QList<DaySpan> days;
    bool hasMonths() const { return firstMonth < endMonth; }
};

// Days from <= date < until. An invalid `from` means from the very first line, an invalid
// `until` up to the very last; with both invalid the undated lines count as well. Nothing
// when until <= from.
MonthsAndDays SplitIntoMonths(const QDate& from, const QDate& until);

// The date a BalanceDay number stands for, as an expression of the engine's over the number
// expression `balanceDay` (a dated day: not kUndatedBalanceDay).
QString BalanceDayDate(db::Connection& connection, const QString& balanceDay);

// What follows a table's alias in a read of one account's (or a few named accounts') days or
// months: on SQLite, whose day and month totals are keyed by date first, " INDEXED BY" the narrow
// index of the table's keys by account, without which the engine would rather read every
// account's rows of the period from the key, which holds the amounts; nothing on PostgreSQL,
// whose keys lead with the account. `table` is DailyAccountBalances or MonthlyBalances.
QString byAccountIndex(db::Engine engine, const QString& table);

// "<alias>.BalanceDay >= ? AND <alias>.BalanceDay < ?" for the span's days, its values appended.
QString dayCondition(const QString& alias, const DaySpan& span, QVariantList* params);

// Recomputes every total from the voucher lines, inside the caller's transaction: after a
// restore of a database whose totals may not be trusted and from the maintenance utilities.
// On PostgreSQL it waits for the writers of the ledger that have queued lines to end, and holds
// every writer of the ledger off until the caller's transaction ends.
void RebuildMonthlyBalances(db::Connection& connection);

// Every total that differs from what the voucher lines give (a missing total counts as 0), one
// text per total: of the monthly totals of every unit, of each unit, the daily totals, the
// sessions' totals of every unit and of each unit, each by session, account, unit and period;
// empty when all agree. The totals are whole numbers of
// ten-thousandths, so they agree exactly or not at all. Inside a transaction its queued
// additions count with the totals. CheckLedger includes these findings.
QStringList CheckMonthlyBalances(db::Connection& connection);

} // namespace ledger
