#include "ledger/Posting.h"

#include "ledger/LedgerCheck.h"
#include "ledger/MonthlyBalances.h"

#include "platform/db/Connection.h"
#include "platform/db/RecordSet.h"
#include "platform/db/Rounding.h"
#include "platform/db/Transaction.h"

#include <cmath>

namespace ledger {

namespace {

// The table whose number series the voucher prefixes are, as the voucher windows name it.
const char* const kVoucherSeries = "Voucher";

// The highest numeric serial of `prefix` (three characters, such as "CP-") in the session, + 1.
// The tail must be digits only and at most nine of them, so that it always converts and the
// next serial fits a 32-bit whole number; anything else is not a serial of this kind. The
// expressions are those of the index ix_Voucher_Serial, so the maximum is one index probe.
int nextSerial(db::Connection& connection, const QString& prefix, int sessionId) {
    db::lockNumberSeries(connection, QLatin1String(kVoucherSeries), prefix, sessionId);
    const QVariant highest = connection.scalar(
        QStringLiteral("SELECT MAX(CASE WHEN length(VoucherNo) BETWEEN 4 AND 12 "
                       "AND ltrim(substr(VoucherNo, 4), '0123456789') = '' "
                       "THEN CAST(substr(VoucherNo, 4) AS INTEGER) END) AS HighestSerial "
                       "FROM Voucher "
                       "WHERE SessionID = ? AND upper(substr(VoucherNo, 1, 3)) = ?"),
        {sessionId, prefix});
    return highest.isNull() ? 1 : highest.toInt() + 1;
}

double numberOrZero(const db::RecordSet& rs, const QString& field) {
    return rs.isNull(field) ? 0.0 : rs.number(field);
}

} // namespace

int GetNextCPVNo(db::Connection& connection, int sessionId) {
    return nextSerial(connection, QStringLiteral("CP-"), sessionId);
}

int GetNextCRVNo(db::Connection& connection, int sessionId) {
    return nextSerial(connection, QStringLiteral("CR-"), sessionId);
}

int GetNextJVNo(db::Connection& connection, int sessionId) {
    return nextSerial(connection, QStringLiteral("JV-"), sessionId);
}

int GetNextBJVNo(db::Connection& connection, int sessionId) {
    return nextSerial(connection, QStringLiteral("BJ-"), sessionId);
}

int GetNextBPVNo(db::Connection& connection, int sessionId) {
    return nextSerial(connection, QStringLiteral("BP-"), sessionId);
}

int GetNextBRVNo(db::Connection& connection, int sessionId) {
    return nextSerial(connection, QStringLiteral("BR-"), sessionId);
}

void LockVoucherSeries(db::Connection& connection, int sessionId, QStringList prefixes) {
    for (QString& p : prefixes)
        p = p.trimmed().toUpper();
    prefixes.sort();
    prefixes.removeDuplicates();
    for (const QString& prefix : prefixes)
        db::lockNumberSeries(connection, QLatin1String(kVoucherSeries), prefix, sessionId);
}

void AddVoucherDetail(db::Connection& connection, qint64 voucherId, qint64 accountNo,
                      double amount, const QString& remarks, qint64 patientId) {
    if (!std::isfinite(amount))
        throw db::SaveRefused(
            QStringLiteral("The amount of the voucher line on account %1 is not a valid number.")
                .arg(accountNo));
    const double stored = db::roundHalfEven(amount, 4);
    const std::optional<qint64> units = TenThousandths(stored);
    if (!units)
        throw db::SaveRefused(
            QStringLiteral("The amount %1 of the voucher line on account %2 is too large to be stored.")
                .arg(QString::number(amount, 'g', 15))
                .arg(accountNo));
    const bool credit = stored > 0;
    const qint64 magnitude = *units < 0 ? -*units : *units;
    // Written only while the account's total of that side in the voucher's session (what is
    // stored, and what this transaction has queued) has room for it; the check and the write
    // are one statement.
    const QString side = credit ? QStringLiteral("Credit") : QStringLiteral("Debit");
    const int written = connection.execute(
        QStringLiteral("INSERT INTO VoucherDetails (VoucherID, AccountNo, Amount, DrOrCr, Remarks, PatientID) "
                       "SELECT CAST(? AS INTEGER), CAST(? AS INTEGER), CAST(? AS NUMERIC(19,4)), "
                       "CAST(? AS TEXT), CAST(? AS TEXT), CAST(? AS INTEGER) "
                       "WHERE COALESCE((SELECT SUM(t.%1) FROM ("
                       "SELECT mb.%1 FROM Voucher v INNER JOIN MonthlyBalances mb "
                       "ON mb.SessionID = COALESCE(v.SessionID, 0) AND mb.AccountNo = ? WHERE v.VoucherID = ? "
                       "UNION ALL SELECT p.%1 FROM Voucher v INNER JOIN vw_LedgerTotalsPending p "
                       "ON p.SessionID = COALESCE(v.SessionID, 0) AND p.AccountNo = ? WHERE v.VoucherID = ?"
                       ") t), 0) <= ?")
            .arg(side),
        {voucherId, accountNo, credit ? stored : std::fabs(stored),
         credit ? QStringLiteral("Cr") : QStringLiteral("Dr"),
         remarks.isNull() ? QStringLiteral("") : remarks, patientId > 0 ? patientId : qint64(1),
         accountNo, voucherId, accountNo, voucherId, kMostTenThousandths - magnitude});
    if (written == 0)
        throw db::SaveRefused(
            QStringLiteral("The total of the %1 on account %2 with the amount %3 of this voucher line "
                           "is too large to be stored.")
                .arg(credit ? QStringLiteral("credits") : QStringLiteral("debits"))
                .arg(accountNo)
                .arg(QString::number(std::fabs(amount), 'g', 15)));
}

void CheckPostedVouchers(db::Connection& connection, const QList<qint64>& voucherIds) {
    if (voucherIds.isEmpty())
        return;
    const QStringList findings = CheckVouchers(connection, voucherIds);
    if (!findings.isEmpty())
        throw db::SaveRefused(QStringLiteral("Sorry, the voucher cannot be saved:\n%1")
                                  .arg(findings.join(QLatin1Char('\n'))));
}

QList<double> SplitAmount(double amount, const QList<double>& weights) {
    QList<double> parts;
    if (weights.isEmpty())
        return parts;
    double total = 0;
    for (double w : weights)
        total += w;
    double given = 0;
    for (int i = 0; i + 1 < weights.size(); ++i) {
        const double part = total == 0 ? 0.0 : db::roundAmount(amount * weights[i] / total);
        parts << part;
        given += part;
    }
    // The remainder, to the stored 4 decimals so the binary noise of the sum does not remain.
    parts << db::roundHalfEven(amount - given, 4);
    return parts;
}

void DeleteVoucher(db::Connection& connection, qint64 voucherId, bool deleteHeader) {
    connection.execute(QStringLiteral("DELETE FROM VoucherDetails WHERE VoucherID = ?"),
                       {voucherId});
    if (deleteHeader)
        connection.execute(QStringLiteral("DELETE FROM Voucher WHERE VoucherID = ?"), {voucherId});
}

bool PostCostOfSales(db::Connection& connection, qint64 salesId, qint64 voucherId,
                     const QString& remarks, qint64 purchaseAccount, qint64 cgsAccount) {
    db::RecordSet lines = connection.query(
        QStringLiteral("SELECT data_SalesInfo.SalesID, data_SalesInfo.SalesVNo, "
                       "data_SalesInfo.SalesDate, data_SalesInfo.SessionID, "
                       "data_SalesInfo.BusinessUnitID, data_SalesInfo.Remarks, "
                       "data_SalesDetail.ProductID, data_SalesDetail.Quantity, "
                       "data_SalesDetail.UnitRate "
                       "FROM data_SalesInfo INNER JOIN data_SalesDetail "
                       "ON data_SalesDetail.SalesID = data_SalesInfo.SalesID "
                       "WHERE data_SalesInfo.SalesID = ? "
                       "ORDER BY data_SalesDetail.SalesDetailID"),
        {salesId});
    double cost = 0;
    for (lines.moveFirst(); !lines.eof(); lines.moveNext()) {
        const double rate =
            GetAverageCost(connection, lines.integer(QStringLiteral("ProductID")),
                           static_cast<int>(lines.integer(QStringLiteral("SessionID"))), 0);
        const double quantity = numberOrZero(lines, QStringLiteral("Quantity"));
        cost += quantity * (rate > 0 ? rate : numberOrZero(lines, QStringLiteral("UnitRate")));
        cost = db::roundAmount(cost);
    }
    if (cost <= 0)
        return false;
    const QString narration = remarks.trimmed();
    AddVoucherDetail(connection, voucherId, purchaseAccount, cost, narration, 0);
    AddVoucherDetail(connection, voucherId, cgsAccount, -cost, narration, 0);
    return true;
}

double GetAverageCost(db::Connection& connection, qint64 productId, int sessionId,
                      qint64 documentId) {
    QString stockIn = QStringLiteral("SELECT ProductID, AVG(UnitCost) AS AvgRate "
                                     "FROM data_StockInfo "
                                     "WHERE StockIn > 0 AND SessionID = ? AND ProductID = ?");
    QVariantList params = {sessionId, productId, sessionId, productId};
    if (documentId > 0) {
        stockIn += QStringLiteral(" AND VoucherID = ?");
        params << documentId;
    }
    stockIn += QStringLiteral(" GROUP BY ProductID");
    const QVariant rate = connection.scalar(
        QStringLiteral("SELECT AVG(COALESCE(AvgRate, 0)) AS AvgRate FROM ("
                       "SELECT ProductID, StockRate AS AvgRate FROM StockBalances "
                       "WHERE OpeningBal > 0 AND SessionID = ? AND ProductID = ? "
                       "UNION %1) Rates GROUP BY ProductID")
            .arg(stockIn),
        params);
    return rate.isNull() ? 0.0 : db::roundAmount(rate.toDouble());
}

} // namespace ledger
