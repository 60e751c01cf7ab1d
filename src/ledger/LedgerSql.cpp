#include "ledger/LedgerSql.h"

namespace ledger {

QString sideAmountSql(const QString& alias, const QString& side) {
    const QString other = side == QLatin1String("Dr") ? QStringLiteral("Cr") : QStringLiteral("Dr");
    return QStringLiteral("(CASE WHEN CAST(%1.DrOrCr AS TEXT) = '%2' THEN %1.Amount "
                          "WHEN CAST(%1.DrOrCr AS TEXT) = '%3' THEN NULL "
                          "WHEN %1.DrOrCr = '%2' THEN %1.Amount END)")
        .arg(alias, side, other);
}

QString signedAmountSql(const QString& alias) {
    return QStringLiteral("(CASE WHEN CAST(%1.DrOrCr AS TEXT) = 'Dr' THEN %1.Amount "
                          "WHEN CAST(%1.DrOrCr AS TEXT) = 'Cr' THEN -%1.Amount "
                          "WHEN %1.DrOrCr = 'Dr' THEN %1.Amount "
                          "WHEN %1.DrOrCr = 'Cr' THEN -%1.Amount END)")
        .arg(alias);
}

void addPeriodVoucherRange(db::Statement& s, const QString& voucherId, int sessionId,
                           const QDate& from, const QDate& to) {
    if (!from.isValid())
        return;
    const QDate until = (to.isValid() ? to : from).addDays(1);
    const auto bound = [&](const char* aggregate) {
        db::Statement b(QStringLiteral("(SELECT %1(pv.VoucherID) FROM Voucher pv WHERE "
                                       "pv.VoucherDate >= ? AND pv.VoucherDate < ?")
                            .arg(QLatin1String(aggregate)),
                        {from, until});
        if (sessionId > 0)
            b.add(QStringLiteral(" AND pv.SessionID = ?"), {sessionId});
        b.add(QStringLiteral(")"));
        return b;
    };
    s.add(QStringLiteral(" AND %1 BETWEEN ").arg(voucherId));
    s.add(bound("MIN"));
    s.add(QStringLiteral(" AND "));
    s.add(bound("MAX"));
}

} // namespace ledger
