#include "account_reports/AccountBalancesSource.h"

#include "frame/ReportRegistry.h"

namespace account_reports {

db::Statement AccountBalancesSource(const BalanceListOptions& options) {
    using Listed = BalanceListOptions::Listed;
    using Order = BalanceListOptions::Order;
    const db::Statement balances = ledger::AccountBalancesSql(options.period);
    const QString opening = QStringLiteral("COALESCE(b.OpeningBalance, 0)");
    const QString debit = QStringLiteral("COALESCE(b.VouchersDebit, 0)");
    const QString credit = QStringLiteral("COALESCE(b.VoucherCredit, 0)");
    QString columns;
    bool parent = false;
    for (const QString& c : options.extraColumns) {
        if (c == u"AccountType" || c == u"ParentAccount") {
            columns += QStringLiteral(", a.%1 AS %1").arg(c);
        } else if (c == u"ParentAccountTitle") {
            columns += QStringLiteral(", COALESCE(p.AccountTitle, '') AS ParentAccountTitle");
            parent = true;
        }
    }
    db::Statement s(QStringLiteral("SELECT a.AccountNo AS AccountNo, a.AccountTitle AS AccountTitle, %1 AS OpeningBalance, "
                                   "ROUND(%2, 4) AS VoucherCredit, ROUND(%3, 4) AS VouchersDebit%4 "
                                   "FROM Accounts a LEFT OUTER JOIN (%5) b ON b.AccountNo = a.AccountNo")
                        .arg(options.withOpening ? QStringLiteral("ROUND(%1, 4)").arg(opening) : QStringLiteral("0"),
                             credit, debit, columns, balances.sql),
                    balances.params);
    // An account whose parent row is missing is listed all the same.
    if (parent)
        s.add(QStringLiteral(" LEFT OUTER JOIN Accounts p ON p.AccountNo = a.ParentAccount"));
    s.add(QStringLiteral(" WHERE a.AccountNature = 'Detail'"));
    if (options.accounts.group > 0)
        s.add(QStringLiteral(" AND a.ParentAccount = ?"), {options.accounts.group});
    if (!options.accounts.types.isEmpty()) {
        QVariantList types;
        for (const QString& type : options.accounts.types)
            types << type;
        s.addIn(QStringLiteral("a.AccountType"), types);
    }
    // Sums of amounts kept as binary fractions may miss 0 by noise far below the 4 decimals.
    switch (options.listed) {
    case Listed::All:
        break;
    case Listed::NonZeroClosing:
        s.add(QStringLiteral(" AND ROUND(%1 + %2 - %3, 4) <> 0").arg(opening, debit, credit));
        break;
    case Listed::NonZeroMovements:
        s.add(QStringLiteral(" AND ROUND(%1 - %2, 4) <> 0").arg(debit, credit));
        break;
    case Listed::NonZeroOpening:
        s.add(QStringLiteral(" AND ROUND(%1, 4) <> 0").arg(opening));
        break;
    }
    switch (options.order) {
    case Order::ByNumber:
        s.add(QStringLiteral(" ORDER BY a.AccountNo"));
        break;
    case Order::ByTitle:
        s.add(QStringLiteral(" ORDER BY a.AccountTitle, a.AccountNo"));
        break;
    case Order::ByTypeThenNumber:
        s.add(QStringLiteral(" ORDER BY a.AccountType DESC, a.AccountNo"));
        break;
    case Order::None:
        break;
    }
    return s;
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
