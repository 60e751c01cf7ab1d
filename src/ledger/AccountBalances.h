#pragma once

#include "platform/db/Statement.h"

#include <QDate>
#include <QString>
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
// Both add what is queued and not yet folded into the totals (vw_LedgerTotalsPending); with the
// connection, the months of the session are known, so the reads can be planned around them.
db::Statement AccountBalancesSql(const BalancePeriod& period);
db::Statement AccountBalancesSql(db::Connection& connection, const BalancePeriod& period);

struct TrialBalanceOptions {
    BalancePeriod period;
    bool withOpening = false;  // false: the OpeningBalance column reads 0
    bool allAccounts = false;  // false: accounts whose closing balance is 0 are left out
    bool orderByTitle = false; // false: by account number
};

// The trial balance: every Detail account with the columns AccountNo, AccountTitle,
// OpeningBalance, VoucherCredit, VouchersDebit, in this order, amounts to 4 decimals. The
// closing balance (opening + debits - credits) decides which accounts are left out, also when
// the opening column reads 0.
db::RecordSet TrialBalance(db::Connection& connection, const TrialBalanceOptions& options);

// An account's balance over the whole ledger before the start of `date`, debit positive: its
// opening row of the earliest session (by its first day) plus the debits less the credits of
// the lines of every session dated before `date`. The later sessions' opening rows carry the
// earlier balances forward, so they do not count; 0 when there is nothing. The account books
// read it as the opening when no session is chosen.
double GetAccountBalanceOverAll(db::Connection& connection, qint64 accountNo, const QDate& date);

} // namespace ledger
