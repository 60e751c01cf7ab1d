/*
 * Numbers, writes, checks and deletes vouchers, and works out the cost of sales and the average
 * cost. A save takes its serial under the series lock, adds its lines and then runs
 * CheckPostedVouchers, which reads the lines back from the tables and so must come after them.
 * Amounts are signed in memory, credits positive and debits negative; AddVoucherDetails turns them
 * into an unsigned amount and a side. Data that cannot be stored is refused by throwing
 * db::SaveRefused. No function here begins or commits a transaction, so the caller's has to span
 * the steps.
 */
#include "ledger/Posting.h"

#include "ledger/LedgerCheck.h"
#include "ledger/MonthlyBalances.h"
#include "ledger/StockCost.h"

#include "platform/db/Connection.h"
#include "platform/db/RecordSet.h"
#include "platform/db/Rounding.h"
#include "platform/db/Transaction.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace ledger {

namespace {

// The table whose number series the voucher prefixes are, as the voucher windows name it.
const char* const kVoucherSeries = "Voucher";

// The highest numeric serial of `prefix` (three characters, such as "CP-") in the session, + 1.
// The tail must be digits only and at most nine of them, so that it always converts and the
// next serial fits a 32-bit whole number; anything else is not a serial of this kind. The
// expressions are those of the index ix_Voucher_Serial, so the maximum is one index probe.
db::Statement highestSerial(const QString& prefix, int sessionId) {
    // The tails are compared as numbers: of CP-9, CP-0041 and CP-4A the maximum is 41, as 4A falls
    // out as NULL and MAX passes over it.
    return db::Statement(
        QStringLiteral("SELECT MAX(CASE WHEN length(VoucherNo) BETWEEN 4 AND 12 "
                       "AND ltrim(substr(VoucherNo, 4), '0123456789') = '' "
                       "THEN CAST(substr(VoucherNo, 4) AS INTEGER) END) AS "
                       "HighestSerial FROM Voucher "
                       "WHERE SessionID = ? AND upper(substr(VoucherNo, 1, 3)) = ?"),
        {sessionId, prefix});
}

int nextSerial(db::Connection& connection, const QString& prefix, int sessionId) {
    // The lock comes before the read; the other way round, two saves could read the same maximum
    // and give out the same number.
    db::lockNumberSeries(connection, QLatin1String(kVoucherSeries), prefix, sessionId);
    const db::Statement highest = highestSerial(prefix, sessionId);
    const QVariant found = connection.scalar(highest.sql, highest.params);
    // MAX over no serial at all is NULL, so a new series starts at 1; a highest serial of 41 gives
    // 42.
    return found.isNull() ? 1 : found.toInt() + 1;
}

// A SUM over no rows and an unset column both arrive as NULL, which the cost arithmetic counts as
// 0.
double numberOrZero(const db::RecordSet& rs, const QString& field) {
    return rs.isNull(field) ? 0.0 : rs.number(field);
}

QString totalTooLargeText(qint64 accountNo, bool debits) {
    return QStringLiteral("The total of the %1 on account %2 in the voucher's session is too large "
                          "to be stored.")
        .arg(debits ? QStringLiteral("debits") : QStringLiteral("credits"))
        .arg(accountNo);
}

// The accounts of the vouchers whose debits or credits in their session, stored and queued, go
// beyond what a total holds.
QStringList totalsBeyondTheirLimit(db::Connection& connection, const QList<qint64>& voucherIds) {
    // One placeholder for each id. An empty list would leave IN () without a value, so
    // CheckPostedTotals returns before calling with one.
    QStringList marks;
    QVariantList params;
    for (qint64 id : voucherIds) {
        marks << QStringLiteral("?");
        params << id;
    }
    // DISTINCT has each pair of session and account examined once, however many lines share it.
    // COALESCE gives a missing session or account the key 0, since NULL equals nothing in an SQL
    // comparison.
    const QString keys =
        QStringLiteral(
            "SELECT DISTINCT COALESCE(v.SessionID, 0) AS SessionID, COALESCE(d.AccountNo, 0) "
            "AS AccountNo FROM VoucherDetails d INNER JOIN Voucher v ON v.VoucherID = d.VoucherID "
            "WHERE d.VoucherID IN (%1)")
            .arg(marks.join(QStringLiteral(", ")));
    QStringList findings;
    for (const TotalBeyondItsLimit& beyond : TotalsBeyondTheirLimit(connection, keys, params))
        findings << totalTooLargeText(beyond.accountNo, beyond.debits);
    return findings;
}

// The order of these six columns is the order in which AddVoucherDetails appends its values; a
// change here needs the same change there and in its row of placeholders.
const char* const kVoucherLineColumns =
    "INSERT INTO VoucherDetails (VoucherID, AccountNo, Amount, DrOrCr, Remarks, PatientID) VALUES ";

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

int GetNextVoucherSerial(db::Connection& connection, const QString& prefix, int sessionId) {
    // The query upper-cases the stored prefix before comparing, so the argument must be in that
    // form too: " cp- " is looked up as CP-.
    return nextSerial(connection, prefix.trimmed().toUpper(), sessionId);
}

// The next serial as an expression to embed in another statement, worked out when that statement
// runs. It takes no lock, so the series has to be locked beforehand, as LockVoucherSeries does.
// COALESCE turns an empty series into 0 + 1 = 1.
db::Statement NextVoucherSerialValue(const QString& prefix, int sessionId) {
    db::Statement value(QStringLiteral("(COALESCE(("));
    value.add(highestSerial(prefix.trimmed().toUpper(), sessionId));
    value.add(QStringLiteral("), 0) + 1)"));
    return value;
}

void LockVoucherSeries(db::Connection& connection, int sessionId, QStringList prefixes) {
    const db::Statement locks = VoucherSeriesLockValue(connection, sessionId, std::move(prefixes));
    // The statement is run for its locks and its value is dropped. Without any lock the text would
    // be a bare SELECT, so nothing is run.
    if (!locks.sql.isEmpty())
        connection.scalar(QStringLiteral("SELECT ") + locks.sql, locks.params);
}

db::Statement VoucherSeriesLockValue(db::Connection& connection, int sessionId,
                                     QStringList prefixes) {
    for (QString& p : prefixes)
        p = p.trimmed().toUpper();
    // One order for all callers prevents a deadlock: two saves that need CP- and JV- both ask for
    // CP- first. The prefixes are normalised before this, or "cp-" and "CP-" would count as two.
    prefixes.sort();
    prefixes.removeDuplicates();
    // A select list's values are worked out in their order.
    db::Statement locks;
    for (const QString& prefix : prefixes) {
        const db::Statement lock =
            db::seriesLockValue(connection, QLatin1String(kVoucherSeries), prefix, sessionId);
        // An empty statement adds nothing to the list, not even a comma. If each prefix gives one,
        // the result is empty, which LockVoucherSeries tests for.
        if (lock.sql.isEmpty())
            continue;
        if (!locks.sql.isEmpty())
            locks.add(QStringLiteral(", "));
        locks.add(lock);
    }
    return locks;
}

void AddVoucherDetail(db::Connection& connection, qint64 voucherId, qint64 accountNo, double amount,
                      const QString& remarks, qint64 patientId) {
    AddVoucherDetails(connection, voucherId, {{accountNo, amount, remarks, patientId}});
}

// Whatever is not Dr, an empty side included, becomes Cr: " dr " gives Dr, but "D" gives Cr.
QString NormalSide(const QString& side) {
    return side.trimmed().compare(QLatin1String("Dr"), Qt::CaseInsensitive) == 0
               ? QStringLiteral("Dr")
               : QStringLiteral("Cr");
}

VoucherLine SidedLine(qint64 accountNo, const QString& side, double amount, const QString& remarks,
                      qint64 patientId) {
    // The side alone sets the sign: Dr with 250 or -250 gives -250, and Cr with either gives 250.
    const double positive = std::abs(amount);
    return {accountNo, NormalSide(side) == QLatin1String("Dr") ? -positive : positive, remarks,
            patientId};
}

double StoredAmount(const VoucherLine& line) {
    // NaN and infinity are refused before the rounding and the limit test have to work with them.
    if (!std::isfinite(line.amount))
        throw db::SaveRefused(
            QStringLiteral("The amount of the voucher line on account %1 is not a valid number.")
                .arg(line.accountNo));
    // The limit is tested on the rounded value, the one that is stored: 12.34567 becomes 12.3457.
    // The message shows the amount as it was given.
    const double stored = db::roundHalfEven(line.amount, 4);
    if (!TenThousandths(stored))
        throw db::SaveRefused(
            QStringLiteral(
                "The amount %1 of the voucher line on account %2 is too large to be stored.")
                .arg(QString::number(line.amount, 'g', 15))
                .arg(line.accountNo));
    return stored;
}

void AddVoucherDetails(db::Connection& connection, qint64 voucherId,
                       const QList<VoucherLine>& lines) {
    AddVoucherDetails(connection, QList<VoucherLinesOf>{{voucherId, &lines}});
}

// The values of all vouchers are collected before the one insertRows call, so a line that
// StoredAmount refuses stops the call before any row is written. Each lines pointer must stay
// valid until this returns.
void AddVoucherDetails(db::Connection& connection, const QList<VoucherLinesOf>& vouchers) {
    QVariantList values;
    for (const VoucherLinesOf& v : vouchers)
        for (const VoucherLine& line : *v.lines) {
            const double stored = StoredAmount(line);
            // From sign to side: 250 is stored as 250 Cr and -250 as 250 Dr. An amount that rounds
            // to 0, such as 0.00001, goes in as 0 Dr.
            const bool credit = stored > 0;
            // A null remark is written as empty text, and a patient id of 0 or less as 1.
            values << v.voucherId << line.accountNo << (credit ? stored : std::fabs(stored))
                   << (credit ? QStringLiteral("Cr") : QStringLiteral("Dr"))
                   << (line.remarks.isNull() ? QStringLiteral("") : line.remarks)
                   << (line.patientId > 0 ? line.patientId : qint64(1));
        }
    connection.insertRows(QLatin1String(kVoucherLineColumns), QStringLiteral("(?, ?, ?, ?, ?, ?)"),
                          6, values);
}

// Needs the lines already added, as the accounts to test are found through them. When several
// totals are too large, the exception names just the first.
void CheckPostedTotals(db::Connection& connection, const QList<qint64>& voucherIds) {
    if (voucherIds.isEmpty())
        return;
    const QStringList beyond = totalsBeyondTheirLimit(connection, voucherIds);
    if (!beyond.isEmpty())
        throw db::SaveRefused(beyond.first());
}

QString VoucherFaultsText(const QStringList& findings) {
    return QStringLiteral("Sorry, the voucher cannot be saved:\n%1")
        .arg(findings.join(QLatin1Char('\n')));
}

void CheckPostedVouchers(db::Connection& connection, const QList<qint64>& voucherIds) {
    if (voucherIds.isEmpty())
        return;
    // A total beyond its limit throws here, before CheckVouchers runs; the faults that
    // CheckVouchers finds are reported together.
    CheckPostedTotals(connection, voucherIds);
    const QStringList findings = CheckVouchers(connection, voucherIds);
    if (!findings.isEmpty())
        throw db::SaveRefused(VoucherFaultsText(findings));
}

QList<double> SplitAmount(double amount, const QList<double>& weights) {
    QList<double> parts;
    if (weights.isEmpty())
        return parts;
    double total = 0;
    for (double w : weights)
        total += w;
    double given = 0;
    // Each part but the last is rounded by itself and the last takes what is left, so rounding
    // loses nothing of the amount: 100 over weights 1 and 3 gives 25 and 75. Weights that total 0
    // would divide by zero; 90 over three zeros gives 0, 0 and 90 instead.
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
    // The lines go before the header they refer to. With deleteHeader false the header stays, and
    // new lines can be added under the same id.
    connection.execute(QStringLiteral("DELETE FROM VoucherDetails WHERE VoucherID = ?"),
                       {voucherId});
    if (deleteHeader)
        connection.execute(QStringLiteral("DELETE FROM Voucher WHERE VoucherID = ?"), {voucherId});
}

double GetCostOfSales(db::Connection& connection, qint64 salesId) {
    // StockRows tells a document without stock rows from one whose rows cost 0. In each row the
    // cost falls back to the amount and then to 0: no InCost, an InAmount of 120 and nothing going
    // out count as 120.
    db::RecordSet document = connection.query(
        QStringLiteral(
            "SELECT h.Type, h.SessionID, h.SalesDate, "
            "(SELECT COUNT(*) FROM data_StockInfo s WHERE s.VoucherID = h.SalesID AND "
            "s.SessionID = h.SessionID AND s.Type = h.Type) AS StockRows, "
            "(SELECT SUM(COALESCE(s.InCost, s.InAmount, 0) + COALESCE(s.OutCost, s.OutAmount, 0)) "
            "FROM data_StockInfo s WHERE s.VoucherID = h.SalesID AND s.SessionID = h.SessionID "
            "AND s.Type = h.Type) AS Cost FROM data_SalesInfo h WHERE h.SalesID = ?"),
        {salesId});
    if (document.isEmpty())
        return 0;
    document.moveFirst();
    if (document.integer(QStringLiteral("StockRows")) > 0)
        return db::roundHalfEven(numberOrZero(document, QStringLiteral("Cost")), 4);
    // No stock rows (yet): the lines costed at the document's date, as its save costs them.
    const int session = document.isNull(QStringLiteral("SessionID"))
                            ? 0
                            : static_cast<int>(document.integer(QStringLiteral("SessionID")));
    const bool comesIn = document.text(QStringLiteral("Type"))
                             .trimmed()
                             .compare(QLatin1String("SRETURN"), Qt::CaseInsensitive) == 0;
    db::RecordSet lines = connection.query(
        QStringLiteral("SELECT ProductID, Quantity, UnitRate FROM data_SalesDetail "
                       "WHERE SalesID = ? ORDER BY SalesDetailID"),
        {salesId});
    QList<CostedLine> costed;
    QList<qint64> products;
    for (lines.moveFirst(); !lines.eof(); lines.moveNext()) {
        const qint64 product = lines.integer(QStringLiteral("ProductID"));
        costed << CostedLine{.productId = product,
                             .quantity = numberOrZero(lines, QStringLiteral("Quantity")),
                             .unitRate = numberOrZero(lines, QStringLiteral("UnitRate")),
                             .comesIn = comesIn};
        // A product on several lines is asked for once, while costed keeps every line in document
        // order.
        if (!products.contains(product))
            products << product;
    }
    double cost = 0;
    for (const LineCost& line :
         CostLines(costed, GetStockAtCost(connection, session,
                                          document.date(QStringLiteral("SalesDate")), products)))
        cost += line.cost;
    return db::roundAmount(cost);
}

bool PostCostOfSales(db::Connection& connection, qint64 salesId, qint64 voucherId,
                     const QString& remarks, qint64 purchaseAccount, qint64 cgsAccount) {
    const double cost = GetCostOfSales(connection, salesId);
    // A cost of 0 or less posts nothing, and false tells the caller so.
    if (cost <= 0)
        return false;
    const QString narration = remarks.trimmed();
    // The two lines cancel out, so the voucher's balance is unchanged: a cost of 500 credits
    // purchaseAccount and debits cgsAccount with 500 each.
    AddVoucherDetails(connection, voucherId,
                      {{purchaseAccount, cost, narration, 0}, {cgsAccount, -cost, narration, 0}});
    return true;
}

double GetAverageCost(db::Connection& connection, qint64 productId, int sessionId,
                      qint64 documentId) {
    // UNION ALL keeps equal rows apart: two stock-in rows of 5 for 80 count as 10 for 160, where a
    // plain UNION would merge them into one.
    if (documentId > 0) {
        // The opening (when its quantity is above 0) and what the document's stock-in rows
        // brought in, weighted by their quantities.
        db::RecordSet in = connection.query(
            QStringLiteral(
                "SELECT SUM(Cost) AS Cost, SUM(Quantity) AS Quantity FROM (SELECT StockAmount AS "
                "Cost, OpeningBal AS Quantity FROM StockBalances WHERE OpeningBal > 0 AND "
                "SessionID = ? AND ProductID = ? UNION ALL SELECT COALESCE(InCost, InAmount, 0), "
                "StockIn FROM data_StockInfo WHERE StockIn > 0 AND SessionID = ? AND ProductID = ? "
                "AND VoucherID = ?) Rates"),
            {sessionId, productId, sessionId, productId, documentId});
        in.moveFirst();
        // An opening of 10 for 100 and a receipt of 5 for 80 give 180 / 15 = 12. Without matching
        // rows both sums are NULL, the quantity becomes 0 and the result is 0, with no division.
        const double quantity = in.eof() ? 0.0 : numberOrZero(in, QStringLiteral("Quantity"));
        return quantity > 0 ? db::roundAmount(numberOrZero(in, QStringLiteral("Cost")) / quantity)
                            : 0.0;
    }
    // Without a document the average comes from the product's stock in the session, asked for with
    // a null date. If the product is not in the result, value() supplies a default entry.
    return db::roundAmount(MovingAverageCost(
        GetStockAtCost(connection, sessionId, QDate(), {productId}).value(productId)));
}

} // namespace ledger
