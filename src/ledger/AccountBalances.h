#pragma once

#include "platform/db/Statement.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>
#include <QtGlobal>

namespace db {
class Connection;
class RecordSet;
} // namespace db

// Account balances over a session or a period, read from the maintained monthly totals: the
// trial balance, and the builder the account books and statements put into their statements.
namespace ledger {

// What the balances cover.
struct BalancePeriod {
    // The session whose opening rows and lines count; 0 for none chosen: the opening rows of
    // the earliest session (by its first day) and the lines of every session.
    int sessionId = 0;
    // The first and the last day of the period, both included. An invalid `from` starts the
    // period at the first line, so nothing is before it; an invalid `to` ends it at the last.
    QDate from;
    QDate to;
    // Above 0: the period's debits and credits of this business unit only. The opening always
    // covers every unit.
    qint64 businessUnitId = 0;
    // Above 0: this account alone.
    qint64 accountNo = 0;
    // Not empty (and no accountNo): these accounts alone.
    QVariantList accounts{};
    // Not empty (and neither of those): the accounts of this SELECT of one column AccountNo
    // alone, written into every part that names the accounts as it stands, with no values of
    // its own (a WITH table of the statement the balances are put into): a statement over a few
    // hundred accounts then names them once, not once in each of its parts.
    QString accountsSelect{};
};

// A derived table (to be put in parentheses with an alias) with one row per account that has
// an opening row or a line in what the period covers: AccountNo; OpeningBalance, the opening
// row of the session plus the debits less the credits dated before `from` (debit positive);
// VouchersDebit and VoucherCredit, the debits and the credits dated from `from` to `to`; each
// an amount to 4 decimals, summed exactly. Accounts without a row have 0 in all three. It reads
// the maintained totals alone: whole months from the monthly totals (of the unit, for the
// debits and credits of one unit), the days of at most half a month at each edge from the
// daily ones.
//
// It adds what is queued and not yet folded into the totals (vw_LedgerTotalsPending), and plans
// its reads around the months of the session.
db::Statement AccountBalancesSql(db::Connection& connection, const BalancePeriod& period);

// The period's debits and credits of each account month by month, read from the maintained
// totals alone (whole months from the monthly totals, the days of the edge months from the daily
// ones) with what is queued: a derived table (to be put in parentheses with an alias) with the
// columns AccountNo, BalanceMonth (year * 100 + month; kUndatedBalanceMonth for the lines of
// vouchers without a date, which count only without a From), Debit and Credit in whole
// ten-thousandths, a row per account and month with a debit or a credit. The session's opening
// rows are not read; with a unit, that unit's lines alone.
db::Statement MonthlyMovementsSql(db::Connection& connection, const BalancePeriod& period);

// The rows whose sums per account and month MonthlyMovementsSql gives, ungrouped: the same
// columns, a row per total and per queued line (to be put in parentheses with an alias). A
// statement that sums over the whole period groups them once, by account alone.
db::Statement MonthlyMovementPartsSql(db::Connection& connection, const BalancePeriod& period);

// The debits less the credits of the period's lines on the accounts it names (of its unit alone
// when it names one), in whole ten-thousandths, read from the maintained totals with what is
// queued as MonthlyMovementPartsSql reads them: a scalar subquery (in its parentheses) for a
// statement that counts a period's movement beside its rows (a running balance of a piece).
db::Statement PeriodMovementSql(db::Connection& connection, const BalancePeriod& period);
// The same movement read now, as an amount to 4 decimals.
double PeriodMovement(db::Connection& connection, const BalancePeriod& period);
// The one read PeriodMovement makes, for a caller that asks it of the server together with other
// reads (Connection::queryEach): inside a Connection::ReadsOnce scope PeriodMovement then finds
// it read.
db::Statement PeriodMovementQuery(db::Connection& connection, const BalancePeriod& period);

// Per account, the last day of the period that has a debit or a credit on it (the undated lines
// left out), from the daily totals and what is queued: a derived table with the columns
// AccountNo and LastDay, the day as a DATE.
db::Statement LastMovementDaysSql(db::Connection& connection, const BalancePeriod& period);

// The read of a session's first and last day that the balances' statements are planned by:
// read ahead with a report's other small reads in a ReadsOnce scope (Connection::queryEach), the
// balances find it read.
db::Statement SessionDaysRead(int sessionId);

// Which Detail accounts a list covers.
struct AccountSet {
    qint64 group = 0;    // above 0: only the accounts directly under this account
    QStringList types{}; // the account types, as the chart stores them; empty: every type
};

struct TrialBalanceOptions {
    // Which accounts are listed: every one, or those whose closing balance (opening + debits -
    // credits, the opening counted also when it is not shown), whose period movements (debits -
    // credits) or whose opening is not 0.
    enum class Listed { All, NonZeroClosing, NonZeroMovements, NonZeroOpening };
    // AsRead: in no order, for a list sorted afterwards.
    enum class Order { ByNumber, ByTitle, ByTypeThenNumber, AsRead };

    BalancePeriod period{};
    AccountSet accounts{};
    bool withOpening = false; // false: the OpeningBalance column reads 0
    Listed listed = Listed::NonZeroClosing;
    Order order = Order::ByNumber; // by type: the types in descending order
    // Columns after the five amounts, in their order: "AccountType", "ParentAccount",
    // "ParentAccountTitle" (the parent's title; empty when the parent row is missing).
    QStringList extraColumns{};
};

// The trial balance and every list of accounts with their balances (the selected trial balance,
// the balance sheet, the profit and loss statement): every Detail account of the set, with the
// columns AccountNo, AccountTitle, OpeningBalance, VoucherCredit, VouchersDebit, in this order,
// amounts to 4 decimals summed exactly, then the extra columns. An account without any balance
// has 0 in all three.
db::RecordSet TrialBalance(db::Connection& connection, const TrialBalanceOptions& options);

// Several lists, each as TrialBalance gives it, the balances of a period read once for every
// list over that period.
QList<db::RecordSet> TrialBalances(db::Connection& connection,
                                   const QList<TrialBalanceOptions>& lists);

// The period's debits and credits of each account in each business unit, in whole
// ten-thousandths, read from the totals of each unit: of the period's unit alone when it names
// one. Unit 0 holds the lines of vouchers without a unit. Accounts and units without a debit or a
// credit in the period are left out; ordered by unit and account.
struct UnitMovement {
    qint64 accountNo = 0;
    qint64 businessUnitId = 0;
    qint64 debit = 0;
    qint64 credit = 0;
};
QList<UnitMovement> MovementsByUnit(db::Connection& connection, const BalancePeriod& period);

// Lists as TrialBalances gives them, and the movements by unit of `movementsPeriod` as
// MovementsByUnit gives them (into `movements`), read together: where the period names its unit,
// in the lists' one round trip.
QList<db::RecordSet> TrialBalancesAndMovements(db::Connection& connection,
                                               const QList<TrialBalanceOptions>& lists,
                                               const BalancePeriod& movementsPeriod,
                                               QList<UnitMovement>* movements);

// What each business unit's result is made of, as the balance sheet shows a unit's result
// (UnitResults.cpp): the profit and loss accounts' openings and their period's debits and
// credits, account by account and unit by unit. kNoBusinessUnit: the unit of the lines of
// vouchers without one.
inline constexpr qint64 kNoBusinessUnit = -1;

struct UnitResult {
    qint64 accountNo = 0;
    QString accountTitle{};
    QString accountType{};
    // The unit: the openings' (below), one of the period's lines, or kNoBusinessUnit.
    qint64 businessUnitId = kNoBusinessUnit;
    // The opening counted as a debit (debit positive) and the period's debits; the period's
    // credits. Amounts to 4 decimals, summed exactly.
    double debit = 0;
    double credit = 0;
};

// The accounts of `chart` by unit (rows as TrialBalance lists them with the extra column
// AccountType: AccountNo, AccountTitle and AccountType read, so that the chart is read once with
// the lists beside it): each account's opening, as `openings` gives it (rows as
// TrialBalance lists them, OpeningBalance and AccountNo read), under `openingsUnit`, and its
// debits and credits of `period` under the unit of their vouchers (of the period's unit alone
// when it names one), read from each unit's totals; one result per account and unit, the
// accounts without an opening or a line left out. Ordered by unit (kNoBusinessUnit first), type
// (descending, as the chart stores it) and number.
QList<UnitResult> ResultsByUnit(db::Connection& connection, const BalancePeriod& period,
                                const db::RecordSet& chart, const db::RecordSet& openings,
                                qint64 openingsUnit);
// The same of movements read already (as MovementsByUnit gives them).
QList<UnitResult> ResultsByUnit(const QList<UnitMovement>& movements, const db::RecordSet& chart,
                                const db::RecordSet& openings, qint64 openingsUnit);

// An account's balance over the whole ledger before the start of `date`, debit positive: its
// opening row of the earliest session (by its first day) plus the debits less the credits of
// the lines of every session dated before `date`. The later sessions' opening rows carry the
// earlier balances forward, so they do not count; 0 when there is nothing. The account books
// read it as the opening when no session is chosen.
double GetAccountBalanceOverAll(db::Connection& connection, qint64 accountNo, const QDate& date);

} // namespace ledger
