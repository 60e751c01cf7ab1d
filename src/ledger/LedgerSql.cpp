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
    // PostgreSQL would answer MIN and MAX by walking the primary key from one end until a voucher
    // of the period turns up, taking the period's vouchers to be spread over all numbers: the
    // newest month's minimum then reads every voucher before it. Over a subquery it keeps (OFFSET
    // 0) the bounds come from the period's vouchers themselves, found by their date.
    const bool kept = db::current().engine() == db::Engine::PostgreSQL;
    const auto bound = [&](const char* aggregate) {
        db::Statement b(QStringLiteral("(SELECT %1(pv.VoucherID) FROM %2Voucher pv WHERE "
                                       "pv.VoucherDate >= ? AND pv.VoucherDate < ?")
                            .arg(QLatin1String(aggregate),
                                 kept ? QStringLiteral("(SELECT pv.VoucherID FROM ") : QString()),
                        {from, until});
        if (sessionId > 0)
            b.add(QStringLiteral(" AND pv.SessionID = ?"), {sessionId});
        b.add(kept ? QStringLiteral(" OFFSET 0) pv)") : QStringLiteral(")"));
        return b;
    };
    s.add(QStringLiteral(" AND %1 BETWEEN ").arg(voucherId));
    s.add(bound("MIN"));
    s.add(QStringLiteral(" AND "));
    s.add(bound("MAX"));
}

namespace {

// The columns of a lines table over VoucherDetails ld, Voucher lv and Accounts la, VoucherID
// taken from `voucherId`.
QString linesColumns(const QString& voucherId) {
    return QStringLiteral(
               "%1 AS VoucherID, ld.VoucherDetailID AS VoucherDetailID, lv.VoucherDate AS "
               "VoucherDate, lv.VoucherNo AS VoucherNo, lv.SessionID AS SessionID, "
               "lv.BusinessUnitID AS BusinessUnitID, lv.ReadOnly AS ReadOnly, ld.AccountNo AS "
               "AccountNo, la.AccountTitle AS AccountTitle, ld.DrOrCr AS DrOrCr, "
               "CASE WHEN ld.DrOrCr = 'Dr' THEN COALESCE(ld.Amount, 0) ELSE 0 END AS Debit, "
               "CASE WHEN ld.DrOrCr = 'Cr' THEN COALESCE(ld.Amount, 0) ELSE 0 END AS Credit, "
               "CASE WHEN ld.DrOrCr = 'Dr' THEN COALESCE(ld.Amount, 0) WHEN ld.DrOrCr = 'Cr' THEN "
               "0 - COALESCE(ld.Amount, 0) ELSE 0 END AS Amount, ld.Remarks AS Remarks")
        .arg(voucherId);
}

} // namespace

QString accountLinesTable(const db::Connection& connection) {
    // SQLite keeps the order the FROM clause gives (CROSS JOIN). PostgreSQL would reorder an inner
    // join: its voucher, found by key for each line, is a subquery it cannot flatten (OFFSET 0),
    // and the voucher number is the line's own column, so that the range applies to the account
    // index.
    const bool sqlite = connection.engine() == db::Engine::SQLite;
    return QStringLiteral("(SELECT %1 FROM VoucherDetails ld %2 LEFT OUTER JOIN Accounts la ON "
                          "la.AccountNo = ld.AccountNo)")
        .arg(linesColumns(sqlite ? QStringLiteral("lv.VoucherID") : QStringLiteral("ld.VoucherID")),
             sqlite ? QStringLiteral("CROSS JOIN Voucher lv ON lv.VoucherID = ld.VoucherID")
                    : QStringLiteral("CROSS JOIN LATERAL (SELECT v.VoucherDate, v.VoucherNo, "
                                     "v.SessionID, v.BusinessUnitID, v.ReadOnly FROM Voucher v "
                                     "WHERE v.VoucherID = ld.VoucherID OFFSET 0) lv"));
}

QString periodLinesTable() {
    return QStringLiteral("(SELECT %1 FROM VoucherDetails ld INNER JOIN Voucher lv ON "
                          "lv.VoucherID = ld.VoucherID LEFT OUTER JOIN Accounts la ON "
                          "la.AccountNo = ld.AccountNo)")
        .arg(linesColumns(QStringLiteral("ld.VoucherID")));
}

} // namespace ledger
