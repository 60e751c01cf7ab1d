#include "party_reports/PartyBalances.h"

namespace party_reports {

db::Statement PartyBalancesSql(db::Connection& connection, const PartyBalanceQuery& q) {
    ledger::BalancePeriod period;
    period.sessionId = q.sessionId;
    period.accountNo = q.accountNo;
    period.from = q.from;
    // From alone is that one day; without From the period has no limit at either end.
    period.to = !q.from.isValid() ? QDate() : q.to.isValid() ? q.to : q.from;
    const db::Statement balances = ledger::AccountBalancesSql(connection, period);

    db::Statement s(QStringLiteral("SELECT ") + q.columns +
                    QStringLiteral(" FROM vw_PartiesInfo LEFT OUTER JOIN ("));
    s.add(balances);
    s.add(QStringLiteral(") pb ON pb.AccountNo = vw_PartiesInfo.AccountNo"));
    if (q.lastDates) {
        // The last day of the period with a voucher line on the account, of the same session
        // as the amounts, from the ledger's daily totals.
        s.add(QStringLiteral(" LEFT OUTER JOIN (SELECT l.AccountNo, l.LastDay AS VouchersDate "
                             "FROM ("));
        s.add(ledger::LastMovementDaysSql(connection, period));
        s.add(QStringLiteral(") l) pd ON pd.AccountNo = vw_PartiesInfo.AccountNo"));
    }
    s.add(QStringLiteral(" WHERE vw_PartiesInfo.Discontinue = 0"));
    if (q.conditions)
        q.conditions(s);
    s.add(QStringLiteral(" AND vw_PartiesInfo.PartyID <> ?"), {q.cashPartyId});
    // In whole ten-thousandths, as the amounts are kept: a closing balance is 0 exactly or not.
    if (q.onlyZeroBalances || !q.withZeroBalances)
        s.add(QStringLiteral(" AND ROUND((%1 + %2 - %3) * 10000) %4 0")
                  .arg(kOpening, kDebit, kCredit,
                       q.onlyZeroBalances ? QStringLiteral("=") : QStringLiteral("<>")));
    if (!q.orderBy.isEmpty())
        s.add(QStringLiteral(" ORDER BY ") + q.orderBy);
    return s;
}

} // namespace party_reports
