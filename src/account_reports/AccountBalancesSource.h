#pragma once

#include "ledger/AccountBalances.h"

#include "platform/db/Statement.h"

#include <QString>
#include <QStringList>

namespace frame {
class ReportWindow;
}

// The balances of the accounts as the trial balances and the financial statements list them:
// per Detail account its opening, the period's credits and its debits, read through the ledger's
// maintained totals and joined to the chart from the accounts' side, so that an account without
// any balance has 0 in all three.
namespace account_reports {

// Which accounts a list covers, besides being Detail accounts.
struct AccountSet {
    qint64 group = 0;    // above 0: only the accounts directly under this group
    QStringList types{}; // the account types, as the chart stores them; empty: every type
};

struct BalanceListOptions {
    // Which accounts are listed: every one, or those whose closing balance (opening + debits -
    // credits, the opening counted also when it is not shown), whose period movements (debits -
    // credits) or whose opening is not 0.
    enum class Listed { All, NonZeroClosing, NonZeroMovements, NonZeroOpening };
    enum class Order { ByNumber, ByTitle, ByTypeThenNumber, None };

    ledger::BalancePeriod period{};
    AccountSet accounts{};
    bool withOpening = false; // false: the OpeningBalance column reads 0
    Listed listed = Listed::NonZeroClosing;
    Order order = Order::ByNumber;
    // Columns after the five amounts, in their order: "AccountType", "ParentAccount",
    // "ParentAccountTitle" (the parent's title; empty when the parent row is missing).
    QStringList extraColumns{};
};

// AccountNo, AccountTitle, OpeningBalance, VoucherCredit, VouchersDebit, in this order, then the
// extra columns, each named (so that two lists can be joined in a union and ordered by name);
// amounts to 4 decimals. Every value is bound.
db::Statement AccountBalancesSource(const BalanceListOptions& options);

// The period the frame's filters give: the session chosen (0: none), the unit chosen (0: every
// unit), From and To.
ledger::BalancePeriod PeriodOf(const frame::ReportWindow& window);

} // namespace account_reports
