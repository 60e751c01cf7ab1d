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
        // The last voucher date of the period, of the same session as the amounts.
        s.add(QStringLiteral(
            " LEFT OUTER JOIN (SELECT vd.AccountNo, MAX(v.VoucherDate) AS VouchersDate FROM "
            "VoucherDetails vd INNER JOIN Voucher v ON v.VoucherID = vd.VoucherID WHERE 1 = 1"));
        if (q.sessionId > 0)
            s.add(QStringLiteral(" AND v.SessionID = ?"), {q.sessionId});
        if (q.accountNo > 0)
            s.add(QStringLiteral(" AND vd.AccountNo = ?"), {q.accountNo});
        s.addWholeDays(QStringLiteral("v.VoucherDate"), period.from, period.to);
        s.add(QStringLiteral(
            " GROUP BY vd.AccountNo) pd ON pd.AccountNo = vw_PartiesInfo.AccountNo"));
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
