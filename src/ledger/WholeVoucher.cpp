#include "ledger/WholeVoucher.h"

#include "ledger/MonthlyBalances.h"

#include "platform/db/Connection.h"
#include "platform/db/RecordSet.h"

#include <QHash>
#include <QSet>
#include <QStringList>

#include <functional>

namespace ledger {

namespace {

__extension__ typedef __int128 Wide;

// A voucher about to be written, with the number its refusals name it by (worked out only for a
// refusal: a voucher the insert numbers itself has none before).
struct NamedVoucher {
    std::function<QString()> voucherNo;
    const QList<VoucherLine>* lines;
};

QString tenThousandthsText(Wide sum) {
    return QString::number(static_cast<double>(sum) / 10000.0, 'f', 4);
}

// The accounts named by the lines, with their nature ("Detail" ...); an account not on file is
// not among them. `seriesLocks` (VoucherSeriesLockValue) are taken in the same statement.
QHash<qint64, QString> accountNatures(db::Connection& connection,
                                      const QList<NamedVoucher>& vouchers,
                                      const db::Statement& seriesLocks) {
    QStringList marks;
    QVariantList params;
    QSet<qint64> seen;
    for (const NamedVoucher& v : vouchers)
        for (const VoucherLine& line : *v.lines)
            if (line.accountNo != 0 && !seen.contains(line.accountNo)) {
                seen.insert(line.accountNo);
                marks << QStringLiteral("?");
                params << line.accountNo;
            }
    QHash<qint64, QString> natures;
    if (params.isEmpty()) {
        if (!seriesLocks.sql.isEmpty())
            connection.scalar(QStringLiteral("SELECT ") + seriesLocks.sql, seriesLocks.params);
        return natures;
    }
    const QString in = marks.join(QStringLiteral(", "));
    // The locks in a row of their own, taken once however many accounts there are.
    db::RecordSet rs =
        seriesLocks.sql.isEmpty()
            ? connection.query(
                  QStringLiteral(
                      "SELECT AccountNo, AccountNature FROM Accounts WHERE AccountNo IN (%1)")
                      .arg(in),
                  params)
            : connection.query(QStringLiteral("SELECT a.AccountNo, a.AccountNature FROM (SELECT "
                                              "%1) l LEFT JOIN Accounts a ON a.AccountNo IN (%2)")
                                   .arg(seriesLocks.sql, in),
                               seriesLocks.params + params);
    for (rs.moveFirst(); !rs.eof(); rs.moveNext())
        if (!rs.isNull(QStringLiteral("AccountNo")))
            natures.insert(rs.integer(QStringLiteral("AccountNo")),
                           rs.text(QStringLiteral("AccountNature")));
    return natures;
}

// Every line of the vouchers checked before any is written: refused as a whole when one fails.
void checkBeforeWriting(db::Connection& connection, const QList<NamedVoucher>& vouchers,
                        const db::Statement& seriesLocks) {
    // First, so that a number a refusal names is read under the series' lock.
    const QHash<qint64, QString> natures = accountNatures(connection, vouchers, seriesLocks);
    QStringList unbalanced;
    for (const NamedVoucher& v : vouchers) {
        Wide debits = 0;
        Wide credits = 0;
        for (const VoucherLine& line : *v.lines) {
            const qint64 stored = *TenThousandths(StoredAmount(line));
            (stored > 0 ? credits : debits) += stored > 0 ? stored : -stored;
        }
        if (debits != credits)
            unbalanced << QStringLiteral("Voucher %1: debits %2 and credits %3 differ")
                              .arg(v.voucherNo(), tenThousandthsText(debits),
                                   tenThousandthsText(credits));
    }
    QStringList lineFaults;
    for (const NamedVoucher& v : vouchers)
        for (qsizetype i = 0; i < v.lines->size(); ++i) {
            const qint64 account = v.lines->at(i).accountNo;
            const auto line = [&] {
                return QStringLiteral("Line %1 of Voucher %2").arg(i + 1).arg(v.voucherNo());
            };
            if (account == 0)
                lineFaults << line() + QStringLiteral(": it names no account");
            else if (!natures.contains(account))
                lineFaults << line() + QStringLiteral(": account %1 does not exist").arg(account);
            else if (natures.value(account).compare(QStringLiteral("Detail"),
                                                    Qt::CaseInsensitive) != 0)
                lineFaults
                    << line() + QStringLiteral(": account %1 is not a Detail account").arg(account);
        }
    const QStringList findings = unbalanced + lineFaults;
    if (!findings.isEmpty())
        throw db::SaveRefused(VoucherFaultsText(findings));
}

} // namespace

PostedVoucherIds PostDocumentVouchers(db::Connection& connection,
                                      const DocumentVoucherPosting& posting) {
    const std::optional<CashVoucher>& cash = posting.cash;
    const bool cashWanted = cash && cash->wanted;
    // The cash voucher: kept (rewritten in place) while the one linked exists, or made now under a
    // number of its series.
    bool cashKept = false;
    QString keptNo;
    if (cashWanted && cash->linkedId != 0) {
        const db::RecordSet kept = connection.query(
            QStringLiteral("SELECT VoucherID, VoucherNo FROM Voucher WHERE VoucherID = ?"),
            {cash->linkedId});
        cashKept = !kept.isEmpty();
        if (cashKept && !kept.isNull(QStringLiteral("VoucherNo")))
            keptNo = kept.value(QStringLiteral("VoucherNo")).toString();
    }
    std::function<QString()> cashNo;
    QList<VoucherLine> cashLines;
    // The cash series' lock, taken with the read of the lines' accounts.
    db::Statement seriesLocks;
    if (cashWanted) {
        seriesLocks = VoucherSeriesLockValue(connection, cash->numberingSession, {cash->prefix});
        if (cashKept) {
            cashNo = [keptNo] { return keptNo; };
            cashLines = cash->voucher.lines;
        } else {
            // The number the insert will take, read only for a refusal that names it.
            cashNo = [&connection, &cash] {
                return cash->prefix + QString::number(NextCashVoucherSerial(
                                          connection, cash->prefix, cash->numberingSession));
            };
            if (cash->linesWhenMade)
                cashLines = cash->voucher.lines;
        }
    }

    const QString& voucherNo = posting.voucherNo;
    QList<NamedVoucher> named{{[&voucherNo] { return voucherNo; }, &posting.voucher.lines}};
    if (cashWanted)
        named.append({cashNo, &cashLines});
    checkBeforeWriting(connection, named, seriesLocks);

    PostedVoucherIds posted{posting.voucherId, posting.keptCashVoucherId};
    if (posted.voucherId == 0 && cashWanted && !cashKept) {
        // A first posting with cash: both vouchers made in one statement, their lines in another,
        // lines left under a cash voucher's vanished id deleted first (SettleCashVoucher).
        if (cash->linkedId != 0)
            DeleteVoucher(connection, cash->linkedId, true);
        const QList<qint64> ids = InsertSystemVouchers(
            connection,
            {{db::Statement(QStringLiteral("?"), {posting.voucherNo}), posting.voucher.header},
             {CashVoucherNumber(cash->prefix, cash->numberingSession), cash->voucher.header}});
        posted.voucherId = ids.at(0);
        posted.cashVoucherId = ids.at(1);
        AddVoucherDetails(connection,
                          {{posted.voucherId, &posting.voucher.lines}, {ids.at(1), &cashLines}});
        LinkDocumentVouchers(connection, posting.document.table, posting.document.keyColumn,
                             posting.document.documentId, posted.voucherId, posted.cashVoucherId);
        CheckPostedTotals(connection, ids);
        return posted;
    }
    if (posted.voucherId == 0)
        posted.voucherId =
            InsertSystemVoucher(connection, posting.voucherNo, posting.voucher.header);
    else if (!ResetSystemVoucher(connection, posted.voucherId, posting.voucher.header))
        throw db::DbError(QStringLiteral("Voucher %1 no longer exists.").arg(posted.voucherId),
                          QStringLiteral("UPDATE Voucher"));
    AddVoucherDetails(connection, posted.voucherId, posting.voucher.lines);
    QList<qint64> written{posted.voucherId};

    if (cash) {
        posted.cashVoucherId = SettleCashVoucher(
            connection, cash->linkedId, cash->wanted, cash->prefix, cash->numberingSession,
            cash->voucher.header,
            [&](qint64 voucherId, bool) { AddVoucherDetails(connection, voucherId, cashLines); });
        if (posted.cashVoucherId != 0)
            written << posted.cashVoucherId;
    }

    LinkDocumentVouchers(connection, posting.document.table, posting.document.keyColumn,
                         posting.document.documentId, posted.voucherId, posted.cashVoucherId);
    CheckPostedTotals(connection, written);
    return posted;
}

} // namespace ledger
