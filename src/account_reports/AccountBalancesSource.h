#pragma once

#include "ledger/AccountBalances.h"

#include "platform/db/RecordSet.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

namespace frame {
class ReportWindow;
}

// The balances of the accounts as the trial balances and the financial statements list them:
// per Detail account its opening, the period's credits and its debits, read through the ledger's
// own function over its maintained totals (ledger::TrialBalance), with the chart's accounts that
// have no balance at 0 in all three.
namespace account_reports {

using AccountSet = ledger::AccountSet;
using BalanceListOptions = ledger::TrialBalanceOptions;

// AccountNo, AccountTitle, OpeningBalance, VoucherCredit, VouchersDebit, in this order, then the
// extra columns, each named; amounts to 4 decimals. On the program's connection.
db::RecordSet AccountBalances(const BalanceListOptions& options);
// Several such lists, the balances of a period read once for every list over it.
QList<db::RecordSet> AccountBalanceLists(const QList<BalanceListOptions>& lists);

// Where a row goes among joined rows: by `part`, then by `type` descending without regard to
// case, then by `account`.
struct JoinedRowKey {
    int part = 0;
    QString type;
    qint64 account = 0;
};

// The rows of several lists of the same columns one after the other, in the order of the keys
// `keyOf` gives each row (read once per row; rows of equal keys as they come), or as they come.
db::RecordSet JoinedRows(const QList<db::RecordSet>& lists,
                         const std::function<JoinedRowKey(const db::RecordSet& row)>& keyOf = {});

// The period the frame's filters give: the session chosen (0: none), the unit chosen (0: every
// unit), From and To.
ledger::BalancePeriod PeriodOf(const frame::ReportWindow& window);

} // namespace account_reports
