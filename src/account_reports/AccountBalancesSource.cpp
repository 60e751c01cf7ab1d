#include "account_reports/AccountBalancesSource.h"

#include "frame/ReportRegistry.h"

namespace account_reports {

db::Statement AccountBalancesSource(const BalanceListOptions& options) {
    const db::Statement balances = ledger::AccountBalancesSql(options.period);
    const QString opening = QStringLiteral("COALESCE(b.OpeningBalance, 0)");
    const QString debit = QStringLiteral("COALESCE(b.VouchersDebit, 0)");
    const QString credit = QStringLiteral("COALESCE(b.VoucherCredit, 0)");
    db::Statement s(QStringLiteral("SELECT a.AccountNo, a.AccountTitle, %1 AS OpeningBalance, "
                                   "ROUND(%2, 4) AS VoucherCredit, ROUND(%3, 4) AS VouchersDebit "
                                   "FROM Accounts a LEFT OUTER JOIN (%4) b ON b.AccountNo = a.AccountNo "
                                   "WHERE a.AccountNature = 'Detail'")
                        .arg(options.withOpening ? QStringLiteral("ROUND(%1, 4)").arg(opening) : QStringLiteral("0"),
                             credit, debit, balances.sql),
                    balances.params);
    if (options.accounts.group > 0)
        s.add(QStringLiteral(" AND a.ParentAccount = ?"), {options.accounts.group});
    if (!options.accounts.types.isEmpty()) {
        QVariantList types;
        for (const QString& type : options.accounts.types)
            types << type;
        s.addIn(QStringLiteral("a.AccountType"), types);
    }
    // Sums of amounts kept as binary fractions may miss 0 by noise far below the 4 decimals.
    if (!options.allAccounts)
        s.add(QStringLiteral(" AND ROUND(%1 + %2 - %3, 4) <> 0").arg(opening, debit, credit));
    s.add(options.orderByTitle ? QStringLiteral(" ORDER BY a.AccountTitle, a.AccountNo")
                               : QStringLiteral(" ORDER BY a.AccountNo"));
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
