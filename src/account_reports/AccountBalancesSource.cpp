#include "account_reports/AccountBalancesSource.h"

#include "frame/ReportRegistry.h"

#include "platform/db/Connection.h"

#include <algorithm>
#include <numeric>
#include <vector>

namespace account_reports {

db::RecordSet AccountBalances(const BalanceListOptions& options) {
    return ledger::TrialBalance(db::current(), options);
}

QList<db::RecordSet> AccountBalanceLists(const QList<BalanceListOptions>& lists) {
    return ledger::TrialBalances(db::current(), lists);
}

db::RecordSet
JoinedRows(const QList<db::RecordSet>& lists,
           const std::function<bool(const db::RecordSet& a, const db::RecordSet& b)>& before) {
    QStringList names;
    for (const db::RecordSet& list : lists)
        if (list.fieldCount() > 0) {
            for (int i = 0; i < list.fieldCount(); ++i)
                names << list.fieldName(i);
            break;
        }
    // Each row as a cursor of its own list, so that `before` reads it by name.
    std::vector<db::RecordSet> rows;
    for (const db::RecordSet& list : lists)
        for (int r = 0; r < list.recordCount(); ++r) {
            db::RecordSet row = list.clone();
            row.moveTo(r);
            rows.push_back(std::move(row));
        }
    if (before)
        std::stable_sort(rows.begin(), rows.end(), before);
    QVector<QVariant> cells;
    cells.reserve(static_cast<qsizetype>(rows.size()) * names.size());
    for (const db::RecordSet& row : rows)
        for (int i = 0; i < names.size(); ++i)
            cells << row.value(i);
    return db::RecordSet::fromRows(names, std::move(cells));
}

ledger::BalancePeriod PeriodOf(const frame::ReportWindow& w) {
    ledger::BalancePeriod period;
    period.sessionId = static_cast<int>(w.chosenKey(QStringLiteral("dbc_Session")).value_or(0));
    period.businessUnitId = w.chosenKey(QStringLiteral("dbc_BusinessUnit")).value_or(0);
    period.from = w.fromDate();
    period.to = w.toDate();
    return period;
}

} // namespace account_reports
