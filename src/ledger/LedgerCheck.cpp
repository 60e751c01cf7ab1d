#include "ledger/LedgerCheck.h"

#include "ledger/LedgerSql.h"
#include "ledger/MonthlyBalances.h"

#include "frame/Settings.h"

#include "platform/db/Connection.h"
#include "platform/db/RecordSet.h"

#include <QMap>

#include <cmath>

namespace ledger {

namespace {

// An amount as the rule's findings show it, to the 4 decimals it is stored with.
QString amountText(double amount) {
    return QString::number(amount, 'f', 4);
}

// A sum in ten-thousandths as the amount it is.
QString sumText(VoucherSum sum) {
    return amountText(static_cast<double>(sum) / 10000.0);
}

// An amount the database summed, in whole ten-thousandths.
VoucherSum inTenThousandths(double amount) {
    return static_cast<VoucherSum>(std::round(static_cast<long double>(amount) * 10000.0L));
}

// The name of a voucher whose header is not on file, by the id its lines name.
QString unknownVoucherName(qint64 voucherId) {
    return QStringLiteral("ID %1").arg(voucherId);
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

// The vouchers whose debits and credits differ and the lines the rule would refuse, read by
// statements that find only those, each voucher with its sums and its suspect lines.
QStringList findFaults(db::Connection& connection, const QList<qint64>* only) {
    QMap<qint64, RuledVoucher> vouchers;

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
                       "HAVING ABS(%1 - %2) >= 0.00005")
            .arg(debit, credit, voucherCondition),
        voucherParams);
    for (unbalanced.moveFirst(); !unbalanced.eof(); unbalanced.moveNext()) {
        RuledVoucher& v = vouchers[unbalanced.integer(QStringLiteral("VoucherID"))];
        v.name = unbalanced.text(QStringLiteral("VoucherNo"));
        v.debits = inTenThousandths(unbalanced.number(QStringLiteral("Debit")));
        v.credits = inTenThousandths(unbalanced.number(QStringLiteral("Credit")));
    }

    QVariantList lineParams;
    const QString lineCondition = idCondition(QStringLiteral("d.VoucherID"), only, &lineParams);
    // Each line with its place in its voucher, counted for the lines found alone.
    db::RecordSet lines = connection.query(
        QStringLiteral(
            "SELECT d.VoucherDetailID, d.VoucherID, v.VoucherNo, d.AccountNo, d.DrOrCr, d.Amount, "
            "v.VoucherID AS HeaderID, a.AccountNo AS KnownAccount, a.AccountNature, "
            "(SELECT COUNT(*) FROM VoucherDetails p WHERE p.VoucherID = d.VoucherID "
            "AND p.VoucherDetailID <= d.VoucherDetailID) AS Place "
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
        const qint64 id = lines.integer(QStringLiteral("VoucherID"));
        RuledVoucher& v = vouchers[id];
        v.headerMissing = lines.isNull(QStringLiteral("HeaderID"));
        v.name = v.headerMissing ? unknownVoucherName(id) : lines.text(QStringLiteral("VoucherNo"));
        RuledLine line;
        line.place = lines.integer(QStringLiteral("Place"));
        line.accountNo = lines.isNull(QStringLiteral("AccountNo"))
                             ? 0
                             : lines.integer(QStringLiteral("AccountNo"));
        if (!lines.isNull(QStringLiteral("KnownAccount")))
            line.nature = lines.text(QStringLiteral("AccountNature"));
        line.side = lines.text(QStringLiteral("DrOrCr"));
        line.amount = lines.isNull(QStringLiteral("Amount"))
                          ? std::nullopt
                          : std::optional<double>(lines.number(QStringLiteral("Amount")));
        v.lines << line;
    }

    QStringList findings;
    for (const RuledVoucher& v : std::as_const(vouchers))
        findings += VoucherFaults(v);
    return findings;
}

// The configured account of a setting as a whole number; 0 when not configured.
qint64 configured(double setting) {
    return static_cast<qint64>(std::llround(setting));
}

// An amount the database summed, to the 4 decimals it is stored with.
double summed(const db::RecordSet& rs, const QString& field) {
    return rs.isNull(field) ? 0.0 : std::round(rs.number(field) * 10000.0) / 10000.0;
}

} // namespace

QStringList CheckInventoryAtCost(db::Connection& connection) {
    const qint64 purchase = configured(gPurchaseAccount);
    const qint64 cgs = configured(gCGSAccount);
    if (purchase == 0 || cgs == 0)
        return {};
    const QString signedAmount = signedAmountSql(QStringLiteral("d"));
    // The inventory account each kind of document posts its goods to: a purchase return to the
    // purchase return account, a stock in voucher to the stock in account, every other kind to
    // the purchase account. A kind whose account is not configured now is left out: where its
    // documents posted is not known.
    const QString kindsAccount = QStringLiteral(
        "(CASE WHEN %1.Type = 'PRETURN' THEN CAST(? AS INTEGER) WHEN %1.Type = 'RECEIVE' THEN "
        "CAST(? AS INTEGER) ELSE CAST(? AS INTEGER) END)");
    const QVariantList accounts{configured(gPurchaseRAccount), configured(gStockInAccount),
                                purchase};
    // Per session, what the inventory documents' own vouchers took into and out of their
    // inventory account and the cost of goods sold account, beside what their stock rows moved
    // at cost and what the sales and returns among them moved. A sale or a return posted while
    // cost posting was off took no cost and is left out.
    db::Statement s(
        QStringLiteral(
            "SELECT h.SessionID, SUM(COALESCE(l.Inventory, 0)) AS Inventory, "
            "SUM(COALESCE(l.Sold, 0)) AS Sold, SUM(COALESCE(r.Stock, 0)) AS Stock, "
            "SUM(COALESCE(r.SoldCost, 0)) AS SoldCost FROM data_SalesInfo h "
            "LEFT OUTER JOIN (SELECT i.SalesID, SUM(CASE WHEN d.AccountNo = %1 THEN %2 ELSE 0 "
            "END) AS Inventory, SUM(CASE WHEN d.AccountNo = ? THEN %2 ELSE 0 END) AS Sold, "
            "SUM(CASE WHEN d.AccountNo = ? THEN 1 ELSE 0 END) AS SoldLines "
            "FROM data_SalesInfo i INNER JOIN VoucherDetails d ON d.VoucherID = "
            "i.AccountVoucherID GROUP BY i.SalesID) l ON l.SalesID = h.SalesID ")
            .arg(kindsAccount.arg(QStringLiteral("i")), signedAmount),
        accounts);
    s.params << cgs << cgs;
    s.add(QStringLiteral(
              "LEFT OUTER JOIN (SELECT t.VoucherID, t.SessionID, t.Type, "
              "SUM(COALESCE(t.InCost, t.InAmount, 0) - COALESCE(t.OutCost, t.OutAmount, 0)) AS "
              "Stock, SUM(CASE WHEN t.Type = 'SALES' THEN COALESCE(t.OutCost, t.OutAmount, 0) "
              "WHEN t.Type = 'SRETURN' THEN -COALESCE(t.InCost, t.InAmount, 0) ELSE 0 END) AS "
              "SoldCost FROM data_StockInfo t GROUP BY t.VoucherID, t.SessionID, t.Type) r ON "
              "r.VoucherID = h.SalesID AND r.SessionID = h.SessionID AND r.Type = h.Type "
              "WHERE h.AccountVoucherID IS NOT NULL AND %1 <> 0 AND (h.Type NOT IN ('SALES', "
              "'SRETURN') OR COALESCE(l.SoldLines, 0) > 0) GROUP BY h.SessionID ORDER BY "
              "h.SessionID")
              .arg(kindsAccount.arg(QStringLiteral("h"))),
          accounts);
    db::RecordSet sessions = connection.query(s);
    QStringList findings;
    const auto amount = [](double a) { return QString::number(a, 'f', 4); };
    for (sessions.moveFirst(); !sessions.eof(); sessions.moveNext()) {
        const QString session =
            sessions.isNull(QStringLiteral("SessionID"))
                ? QStringLiteral("(none)")
                : QString::number(sessions.integer(QStringLiteral("SessionID")));
        const double ledger = summed(sessions, QStringLiteral("Inventory"));
        const double stock = summed(sessions, QStringLiteral("Stock"));
        if (std::fabs(ledger - stock) >= 0.00005)
            findings << QStringLiteral("The inventory accounts of session %1 took %2 from the "
                                       "inventory documents, where their stock moved by %3 at cost")
                            .arg(session, amount(ledger), amount(stock));
        const double sold = summed(sessions, QStringLiteral("Sold"));
        const double soldCost = summed(sessions, QStringLiteral("SoldCost"));
        if (std::fabs(sold - soldCost) >= 0.00005)
            findings << QStringLiteral("The cost of goods sold account of session %1 took %2 "
                                       "from the inventory documents, where their sales and "
                                       "returns moved the stock by %3 at cost")
                            .arg(session, amount(sold), amount(soldCost));
    }
    return findings;
}

QStringList VoucherFaults(const RuledVoucher& voucher) {
    QStringList faults;
    if (voucher.debits != voucher.credits)
        faults << QStringLiteral("Voucher %1: debits %2 and credits %3 differ")
                      .arg(voucher.name, sumText(voucher.debits), sumText(voucher.credits));
    for (const RuledLine& line : voucher.lines) {
        const QString place =
            QStringLiteral("Line %1 of Voucher %2: ").arg(line.place).arg(voucher.name);
        if (voucher.headerMissing)
            faults << place + QStringLiteral("the voucher header is missing");
        if (line.accountNo == 0)
            faults << place + QStringLiteral("it names no account");
        else if (!line.nature)
            faults << place + QStringLiteral("account %1 does not exist").arg(line.accountNo);
        else if (line.nature->compare(QStringLiteral("Detail"), Qt::CaseInsensitive) != 0)
            faults << place +
                          QStringLiteral("account %1 is not a Detail account").arg(line.accountNo);
        if (line.side.compare(QStringLiteral("Dr"), Qt::CaseInsensitive) != 0 &&
            line.side.compare(QStringLiteral("Cr"), Qt::CaseInsensitive) != 0)
            faults << place + QStringLiteral("side \"%1\" is neither Dr nor Cr").arg(line.side);
        if (!line.amount || *line.amount < 0)
            faults << place + QStringLiteral("amount \"%1\" is empty or negative")
                                  .arg(line.amount ? amountText(*line.amount) : QString());
    }
    return faults;
}

QStringList CheckLedger(db::Connection& connection) {
    return findFaults(connection, nullptr) + CheckMonthlyBalances(connection) +
           CheckInventoryAtCost(connection);
}

QStringList CheckVouchers(db::Connection& connection, const QList<qint64>& voucherIds) {
    if (voucherIds.isEmpty())
        return {};
    return findFaults(connection, &voucherIds);
}

} // namespace ledger
