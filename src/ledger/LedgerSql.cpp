#include "ledger/LedgerSql.h"

#include "platform/db/RecordSet.h"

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

namespace {

// " FROM Voucher pv WHERE" the vouchers of the whole days from `from` to `to` (of the session
// above 0), with their values.
db::Statement periodVouchers(int sessionId, const QDate& from, const QDate& to) {
    db::Statement s(QStringLiteral(" FROM Voucher pv WHERE pv.VoucherDate >= ? AND "
                                   "pv.VoucherDate < ?"),
                    {from, (to.isValid() ? to : from).addDays(1)});
    if (sessionId > 0)
        s.add(QStringLiteral(" AND pv.SessionID = ?"), {sessionId});
    return s;
}

} // namespace

// The number plus 0: PostgreSQL would otherwise find the least and the greatest by walking the
// vouchers' key from its end until a voucher of the period comes, through every voucher before
// it (most of them for an early month), rather than read the period's vouchers.
void addPeriodVoucherRange(db::Statement& s, const QString& voucherId, int sessionId,
                           const QDate& from, const QDate& to) {
    if (!from.isValid())
        return;
    s.add(QStringLiteral(" AND %1 BETWEEN (SELECT MIN(pv.VoucherID + 0)").arg(voucherId));
    s.add(periodVouchers(sessionId, from, to));
    s.add(QStringLiteral(") AND (SELECT MAX(pv.VoucherID + 0)"));
    s.add(periodVouchers(sessionId, from, to));
    s.add(QStringLiteral(")"));
}

db::Statement periodVoucherBounds(int sessionId, const QDate& from, const QDate& to) {
    db::Statement s(QStringLiteral("(SELECT MIN(pv.VoucherID + 0) AS FirstVoucherID, "
                                   "MAX(pv.VoucherID + 0) AS LastVoucherID"));
    s.add(periodVouchers(sessionId, from, to));
    s.add(QStringLiteral(")"));
    return s;
}

db::Statement periodVoucherBoundsRead(db::Connection& connection, int sessionId, const QDate& from,
                                      const QDate& to) {
    return voucherBoundsRead(connection, periodVoucherBounds(sessionId, from, to));
}

db::Statement voucherBoundsRead(db::Connection& connection, const db::Statement& bounds) {
    db::Statement read(QStringLiteral("SELECT b.FirstVoucherID, b.LastVoucherID FROM "));
    read.add(bounds);
    read.add(QStringLiteral(" b"));
    db::RecordSet rs = connection.query(read.sql, read.params);
    rs.moveFirst();
    return voucherBoundsOf(connection, rs.eof() ? QVariant() : rs.value(0),
                           rs.eof() ? QVariant() : rs.value(1));
}

db::Statement voucherBoundsOf(db::Connection& connection, const QVariant& first,
                              const QVariant& last) {
    // On PostgreSQL the row stays a subquery of its own (OFFSET 0): its values then count as
    // unknown to the planner, as the bounds read by the statement do. Known, the range of a
    // session takes the planner to plans that read far more lines for each piece.
    return db::Statement(QStringLiteral("(SELECT CAST(? AS BIGINT) AS FirstVoucherID, CAST(? AS "
                                        "BIGINT) AS LastVoucherID%1)")
                             .arg(connection.engine() == db::Engine::PostgreSQL
                                      ? QStringLiteral(" OFFSET 0")
                                      : QString()),
                         {first, last});
}

namespace {

// The columns of a lines table over VoucherDetails ld, Voucher lv and Accounts la, VoucherID
// taken from `voucherId`, AccountNo from `accountNo`.
QString linesColumns(const QString& voucherId, const QString& accountNo = QStringLiteral("ld")) {
    return QStringLiteral(
               "%1 AS VoucherID, ld.VoucherDetailID AS VoucherDetailID, lv.VoucherDate AS "
               "VoucherDate, lv.VoucherNo AS VoucherNo, lv.SessionID AS SessionID, "
               "lv.BusinessUnitID AS BusinessUnitID, lv.ReadOnly AS ReadOnly, %2.AccountNo AS "
               "AccountNo, la.AccountTitle AS AccountTitle, ld.DrOrCr AS DrOrCr, "
               "CASE WHEN ld.DrOrCr = 'Dr' THEN COALESCE(ld.Amount, 0) ELSE 0 END AS Debit, "
               "CASE WHEN ld.DrOrCr = 'Cr' THEN COALESCE(ld.Amount, 0) ELSE 0 END AS Credit, "
               "CASE WHEN ld.DrOrCr = 'Dr' THEN COALESCE(ld.Amount, 0) WHEN ld.DrOrCr = 'Cr' THEN "
               "0 - COALESCE(ld.Amount, 0) ELSE 0 END AS Amount, ld.Remarks AS Remarks")
        .arg(voucherId, accountNo);
}

} // namespace

db::Statement accountLinesTable(const db::Connection& connection, const AccountLinesFrom& from) {
    // SQLite keeps the order the FROM clause gives (CROSS JOIN). PostgreSQL would reorder an inner
    // join: its voucher, found by key for each line, and an account's lines after the account
    // are subqueries it cannot flatten (OFFSET 0).
    const bool sqlite = connection.engine() == db::Engine::SQLite;
    const QString voucher =
        sqlite ? QStringLiteral(" CROSS JOIN Voucher lv ON lv.VoucherID = ld.VoucherID")
               : QStringLiteral(" CROSS JOIN LATERAL (SELECT v.VoucherDate, v.VoucherNo, "
                                "v.SessionID, v.BusinessUnitID, v.ReadOnly FROM Voucher v WHERE "
                                "v.VoucherID = ld.VoucherID OFFSET 0) lv");
    // The voucher number is the line's own wherever a range applies to it through the account
    // index: on PostgreSQL, and after the accounts, where SQLite then asks a correlated test on
    // it of each line before its voucher is read.
    const QString voucherId = sqlite && !from.accountRows ? QStringLiteral("lv.VoucherID")
                                                          : QStringLiteral("ld.VoucherID");
    if (!from.accountRows)
        return db::Statement(QStringLiteral("(SELECT %1 FROM VoucherDetails ld%2 LEFT OUTER JOIN "
                                            "Accounts la ON la.AccountNo = ld.AccountNo)")
                                 .arg(linesColumns(voucherId), voucher));
    db::Statement s(
        QStringLiteral("(SELECT %1 FROM ").arg(linesColumns(voucherId, QStringLiteral("la"))));
    QString range;
    if (!from.bounds.sql.isEmpty()) {
        s.add(from.bounds);
        s.add(QStringLiteral(" r CROSS JOIN "));
        range = QStringLiteral(" AND ld.VoucherID BETWEEN r.FirstVoucherID AND r.LastVoucherID");
    }
    s.add(QStringLiteral("Accounts la CROSS JOIN "));
    s.add(sqlite ? QStringLiteral("VoucherDetails ld ON ld.AccountNo = la.AccountNo") + range
                 : QStringLiteral("LATERAL (SELECT ld.VoucherID, ld.VoucherDetailID, ld.DrOrCr, "
                                  "ld.Amount, ld.Remarks FROM VoucherDetails ld WHERE "
                                  "ld.AccountNo = la.AccountNo") +
                       range + QStringLiteral(" OFFSET 0) ld"));
    s.add(voucher + QStringLiteral(")"));
    return s;
}

QString periodLinesTable() {
    return QStringLiteral("(SELECT %1 FROM VoucherDetails ld INNER JOIN Voucher lv ON "
                          "lv.VoucherID = ld.VoucherID LEFT OUTER JOIN Accounts la ON "
                          "la.AccountNo = ld.AccountNo)")
        .arg(linesColumns(QStringLiteral("ld.VoucherID")));
}

} // namespace ledger
