/*
 * Fetches account balance lists on the current connection, singly or several in one call, and can
 * merge record sets into one. The fetching is left to the ledger; the merging happens in memory,
 * by noting each row's position and sort key, ordering those and then copying the cells out. A
 * last function turns a report window's filters into the ledger's period.
 */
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

db::RecordSet JoinedRows(const QList<db::RecordSet>& lists,
                         const std::function<JoinedRowKey(const db::RecordSet& row)>& keyOf) {
    // The first list that has fields gives the column names; cells are later read by position, so
    // the lists must agree in column order too.
    QStringList names;
    for (const db::RecordSet& list : lists)
        if (list.fieldCount() > 0) {
            for (int i = 0; i < list.fieldCount(); ++i)
                names << list.fieldName(i);
            break;
        }
    // Each row as its list and place, with its key taken once.
    struct Placed {
        qsizetype list;
        int row;
        JoinedRowKey key;
    };
    std::vector<Placed> rows;
    QList<db::RecordSet> cursors;
    for (qsizetype l = 0; l < lists.size(); ++l) {
        db::RecordSet cursor = lists[l].clone();
        for (int r = 0; r < cursor.recordCount(); ++r) {
            cursor.moveTo(r);
            rows.push_back({l, r, keyOf ? keyOf(cursor) : JoinedRowKey{}});
        }
        cursors << cursor;
    }
    if (keyOf)
        std::stable_sort(rows.begin(), rows.end(), [](const Placed& a, const Placed& b) {
            // Within one part, "Revenues" goes before "expenses" because type runs descending;
            // accounts 3 and 5 of one type stay ascending.
            if (a.key.part != b.key.part)
                return a.key.part < b.key.part;
            if (const int type = a.key.type.compare(b.key.type, Qt::CaseInsensitive); type != 0)
                return type > 0;
            return a.key.account < b.key.account;
        });
    QVector<QVariant> cells;
    cells.reserve(static_cast<qsizetype>(rows.size()) * names.size());
    for (const Placed& p : rows) {
        db::RecordSet& cursor = cursors[p.list];
        cursor.moveTo(p.row);
        // Cells are appended row after row, one per name: 3 rows of 5 columns give 15.
        for (int i = 0; i < names.size(); ++i)
            cells << cursor.value(i);
    }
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
