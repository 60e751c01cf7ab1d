/*
 * Builds each unit's result from two sources, openings and movements, merged into one map keyed by
 * account and unit. The chart acts as the filter: rows of an account not in it are dropped. Sums
 * stay whole numbers until the results are filled, then the list is sorted.
 */
#include "ledger/AccountBalances.h"

#include "ledger/MonthlyBalances.h"

#include "platform/db/Connection.h"
#include "platform/db/RecordSet.h"
#include "platform/db/Statement.h"

#include <QHash>
#include <QVariantList>

#include <algorithm>
#include <map>
#include <utility>

namespace ledger {

QList<UnitResult> ResultsByUnit(db::Connection& connection, const BalancePeriod& period,
                                const db::RecordSet& chart, const db::RecordSet& openings,
                                qint64 openingsUnit) {
    return ResultsByUnit(MovementsByUnit(connection, period), chart, openings, openingsUnit);
}

QList<UnitResult> ResultsByUnit(const QList<UnitMovement>& movements, const db::RecordSet& chart,
                                const db::RecordSet& openings, qint64 openingsUnit) {
    // The accounts: their titles and types.
    QHash<qint64, std::pair<QString, QString>> accounts;
    for (db::RecordSet a = chart; !a.eof(); a.moveNext())
        accounts.insert(
            a.integer(QStringLiteral("AccountNo")),
            {a.text(QStringLiteral("AccountTitle")), a.text(QStringLiteral("AccountType"))});
    // Debit and credit in whole ten-thousandths, per account and unit.
    std::map<std::pair<qint64, qint64>, std::pair<qint64, qint64>> sums;
    db::RecordSet opened = openings;
    for (opened.moveFirst(); !opened.eof(); opened.moveNext()) {
        const qint64 account = opened.integer(QStringLiteral("AccountNo"));
        if (!accounts.contains(account))
            continue;
        // Adds to the debit side, so a credit opening lowers it and may leave it negative. The
        // entry is made even when the amount is 0 or has no value, so the account is still listed.
        sums[{account, openingsUnit}].first +=
            TenThousandths(opened.number(QStringLiteral("OpeningBalance"))).value_or(0);
    }
    for (const UnitMovement& m : movements) {
        if (!accounts.contains(m.accountNo))
            continue;
        // Units of 0 or below share one key. Where the unit equals openingsUnit, the movement
        // joins the opening: 150.25 opened (1502500) and 10 debited (100000) give 1602500, shown
        // as 160.25.
        auto& sum = sums[{m.accountNo, m.businessUnitId > 0 ? m.businessUnitId : kNoBusinessUnit}];
        sum.first += m.debit;
        sum.second += m.credit;
    }
    QList<UnitResult> results;
    results.reserve(static_cast<qsizetype>(sums.size()));
    for (const auto& [key, sum] : sums) {
        const auto& [title, type] = accounts.value(key.first);
        results << UnitResult{.accountNo = key.first,
                              .accountTitle = title,
                              .accountType = type,
                              .businessUnitId = key.second,
                              .debit = static_cast<double>(sum.first) / 10000.0,
                              .credit = static_cast<double>(sum.second) / 10000.0};
    }
    std::stable_sort(results.begin(), results.end(), [](const UnitResult& a, const UnitResult& b) {
        if (a.businessUnitId != b.businessUnitId)
            return a.businessUnitId < b.businessUnitId;
        const int type = a.accountType.compare(b.accountType, Qt::CaseInsensitive);
        // Greater first, so "Income" comes before "Expense"; types differing only in case count as
        // equal and fall through to the number.
        if (type != 0)
            return type > 0;
        return a.accountNo < b.accountNo;
    });
    return results;
}

} // namespace ledger
