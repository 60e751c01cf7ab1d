#include "ledger/LedgerCheck.h"

#include "ledger/LedgerSql.h"
#include "ledger/MonthlyBalances.h"

#include "platform/db/Connection.h"
#include "platform/db/RecordSet.h"

namespace ledger {

namespace {

QString voucherName(const db::RecordSet& rs) {
    return QStringLiteral("Voucher %1 (%2)")
        .arg(rs.integer(QStringLiteral("VoucherID")))
        .arg(rs.text(QStringLiteral("VoucherNo")));
}

// "column IN (?, ?, ...)" over the ids, or an always-true condition for the whole ledger.
QString idCondition(const QString& column, const QList<qint64>* ids, QVariantList* params) {
    if (!ids)
        return QStringLiteral("1 = 1");
    QStringList marks;
    for (qint64 id : *ids) {
        marks << QStringLiteral("?");
        *params << id;
    }
    return QStringLiteral("%1 IN (%2)").arg(column, marks.join(QStringLiteral(", ")));
}

QStringList findFaults(db::Connection& connection, const QList<qint64>* only) {
    QStringList findings;

    // Amounts have 4 decimals; a difference below half of the last one is binary noise.
    const QString debit = QStringLiteral("COALESCE(SUM(%1), 0)")
                              .arg(sideAmountSql(QStringLiteral("d"), QStringLiteral("Dr")));
    const QString credit = QStringLiteral("COALESCE(SUM(%1), 0)")
                               .arg(sideAmountSql(QStringLiteral("d"), QStringLiteral("Cr")));
    QVariantList voucherParams;
    const QString voucherCondition =
        idCondition(QStringLiteral("v.VoucherID"), only, &voucherParams);
    db::RecordSet unbalanced = connection.query(
        QStringLiteral("SELECT v.VoucherID, v.VoucherNo, %1 AS Debit, %2 AS Credit "
                       "FROM Voucher v INNER JOIN VoucherDetails d ON d.VoucherID = v.VoucherID "
                       "WHERE %3 "
                       "GROUP BY v.VoucherID, v.VoucherNo "
                       "HAVING ABS(%1 - %2) >= 0.00005 "
                       "ORDER BY v.VoucherID")
            .arg(debit, credit, voucherCondition),
        voucherParams);
    for (unbalanced.moveFirst(); !unbalanced.eof(); unbalanced.moveNext())
        findings << QStringLiteral("%1: debits %2 and credits %3 differ")
                        .arg(voucherName(unbalanced))
                        .arg(unbalanced.number(QStringLiteral("Debit")), 0, 'f', 4)
                        .arg(unbalanced.number(QStringLiteral("Credit")), 0, 'f', 4);

    QVariantList lineParams;
    const QString lineCondition = idCondition(QStringLiteral("d.VoucherID"), only, &lineParams);
    db::RecordSet lines = connection.query(
        QStringLiteral(
            "SELECT d.VoucherDetailID, d.VoucherID, v.VoucherNo, d.AccountNo, d.DrOrCr, d.Amount, "
            "v.VoucherID AS HeaderID, a.AccountNo AS KnownAccount, a.AccountNature "
            "FROM VoucherDetails d "
            "LEFT OUTER JOIN Voucher v ON v.VoucherID = d.VoucherID "
            "LEFT OUTER JOIN Accounts a ON a.AccountNo = d.AccountNo "
            "WHERE %1 AND (v.VoucherID IS NULL OR a.AccountNo IS NULL OR a.AccountNature IS NULL "
            "OR a.AccountNature <> 'Detail' OR d.DrOrCr IS NULL OR d.DrOrCr NOT IN ('Dr', 'Cr') "
            "OR d.Amount IS NULL OR d.Amount < 0) "
            "ORDER BY d.VoucherDetailID")
            .arg(lineCondition),
        lineParams);
    for (lines.moveFirst(); !lines.eof(); lines.moveNext()) {
        const QString line = QStringLiteral("Line %1 of %2")
                                 .arg(lines.integer(QStringLiteral("VoucherDetailID")))
                                 .arg(voucherName(lines));
        const QString account = lines.text(QStringLiteral("AccountNo"));
        if (lines.isNull(QStringLiteral("HeaderID")))
            findings << line + QStringLiteral(": the voucher header is missing");
        if (lines.isNull(QStringLiteral("AccountNo")) ||
            lines.integer(QStringLiteral("AccountNo")) == 0)
            findings << line + QStringLiteral(": it names no account");
        else if (lines.isNull(QStringLiteral("KnownAccount")))
            findings << line + QStringLiteral(": account %1 does not exist").arg(account);
        else if (lines.text(QStringLiteral("AccountNature"))
                     .compare(QStringLiteral("Detail"), Qt::CaseInsensitive) != 0)
            findings << line + QStringLiteral(": account %1 is not a Detail account").arg(account);
        const QString side = lines.text(QStringLiteral("DrOrCr"));
        if (side.compare(QStringLiteral("Dr"), Qt::CaseInsensitive) != 0 &&
            side.compare(QStringLiteral("Cr"), Qt::CaseInsensitive) != 0)
            findings << line + QStringLiteral(": side \"%1\" is neither Dr nor Cr").arg(side);
        if (lines.isNull(QStringLiteral("Amount")) || lines.number(QStringLiteral("Amount")) < 0)
            findings << line + QStringLiteral(": amount \"%1\" is empty or negative")
                                   .arg(lines.text(QStringLiteral("Amount")));
    }
    return findings;
}

} // namespace

QStringList CheckLedger(db::Connection& connection) {
    return findFaults(connection, nullptr) + CheckMonthlyBalances(connection);
}

QStringList CheckVouchers(db::Connection& connection, const QList<qint64>& voucherIds) {
    if (voucherIds.isEmpty())
        return {};
    return findFaults(connection, &voucherIds);
}

} // namespace ledger
