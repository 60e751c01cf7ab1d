#include "panels/PanelPosting.h"

#include "ledger/Lookups.h"
#include "ledger/Posting.h"
#include "platform/db/Connection.h"
#include "platform/db/RecordSet.h"
#include "platform/db/Rounding.h"
#include "platform/db/Transaction.h"

#include <QVariant>

namespace panels {

namespace {

const QString kJournalRemarks = QStringLiteral("Panel Hospital Bill Accounts Entry");
const QString kBankRemarks = QStringLiteral("Panel Hospital Bill Bank Accounts Entry");

// Every account a line will be written on must be there to take it: a line on a missing
// account would leave the ledger out of step with the bill.
void refuseMissingAccounts(db::Connection& c, const PanelVoucherValues& v, qint64 companyAccount) {
    const auto refuse = [](const QString& what) {
        throw db::SaveRefused(QStringLiteral("Posting Account Is Not Defined For: ") + what);
    };
    if ((v.claimed > 0 || v.gross > 0 || v.debts > 0) &&
        !ledger::IsDetailAccount(c, companyAccount))
        refuse(v.panelCompanyName.trimmed().isEmpty() ? QStringLiteral("Panel Company")
                                                      : v.panelCompanyName);
    const struct {
        double amount;
        qint64 account;
        const char* label;
    } accounts[] = {{v.claimed, v.incomeAccount, kIncomeAccountLabel},
                    {v.net, v.bankAccount, kBankAccountLabel},
                    {v.tax, v.taxAccount, kTaxAccountLabel},
                    {v.debts, v.debtsAccount, kDebtsAccountLabel}};
    for (const auto& a : accounts)
        if (a.amount > 0 && !ledger::IsDetailAccount(c, a.account))
            refuse(QLatin1String(a.label));
}

// The bank voucher debits the net deposit, the tax and the bad debts and credits the gross and
// the bad debts: it balances only when the deposit and the tax make up the gross.
void refuseUnbalanced(const PanelVoucherValues& v) {
    const auto posted = [](double amount) {
        return amount > 0 ? db::roundHalfEven(amount, 4) : 0.0;
    };
    const double debits = posted(v.net) + posted(v.tax) + posted(v.debts);
    const double credits = posted(v.gross) + posted(v.debts);
    if (db::roundHalfEven(debits - credits, 4) != 0)
        throw db::SaveRefused(
            QStringLiteral("Panel Voucher Is Not Balanced. The Bill Is Not Saved."));
}

// The voucher's header written as the bill now stands: rewritten in place, or inserted when the
// bill has none yet or the one it names is gone. Its old lines go either way.
qint64 writeHeader(db::Connection& c, qint64 storedId, const QDate& date, const QString& remarks,
                   const PanelVoucherValues& v, bool bank) {
    const QVariant unit = db::nullIfZero(v.businessUnitId);
    const QVariant session = db::nullIfZero(v.sessionId);
    if (storedId > 0) {
        QString sql =
            QStringLiteral("UPDATE Voucher SET VoucherDate = ?, SessionID = ?, BusinessUnitID = ?, "
                           "Remarks = ?, ReadOnly = 1");
        QVariantList params{date, session, unit, remarks};
        if (bank) {
            sql += QStringLiteral(", BankAccountID = ?");
            params << v.bankAccount;
        }
        params << storedId;
        if (c.execute(sql + QStringLiteral(" WHERE VoucherID = ?"), params) > 0) {
            ledger::DeleteVoucher(c, storedId, false);
            return storedId;
        }
        // The voucher is gone: whatever lines were left under its id go with it.
        ledger::DeleteVoucher(c, storedId, false);
    }
    const QString number = QStringLiteral("PJ-%1").arg(v.entryNumber);
    if (bank)
        return c.insertReturningId(
            QStringLiteral("INSERT INTO Voucher (VoucherDate, VoucherNo, SessionID, "
                           "BusinessUnitID, BankAccountID, Remarks, ReadOnly) "
                           "VALUES (?, ?, ?, ?, ?, ?, 1)"),
            {date, number, session, unit, v.bankAccount, remarks}, QStringLiteral("VoucherID"));
    return c.insertReturningId(
        QStringLiteral("INSERT INTO Voucher (VoucherDate, VoucherNo, SessionID, "
                       "BusinessUnitID, Remarks, ReadOnly) VALUES (?, ?, ?, ?, ?, 1)"),
        {date, number, session, unit, remarks}, QStringLiteral("VoucherID"));
}

// Signed amounts: a credit above 0, a debit below.
void addJournalLines(db::Connection& c, qint64 voucherId, const PanelVoucherValues& v,
                     qint64 companyAccount) {
    if (v.claimed <= 0)
        return;
    const QString remarks = QStringLiteral("Claimed Bill of ") + v.patientText;
    ledger::AddVoucherDetails(c, voucherId,
                              {{companyAccount, -v.claimed, remarks, v.patientId},
                               {v.incomeAccount, v.claimed, remarks, v.patientId}});
}

void addBankLines(db::Connection& c, qint64 voucherId, const PanelVoucherValues& v,
                  qint64 companyAccount) {
    QList<ledger::VoucherLine> lines;
    if (v.net > 0)
        lines.append(
            {v.bankAccount, -v.net,
             QStringLiteral("Bank Deposit of CHQ#") + v.chequeNo + QLatin1Char(' ') + v.patientText,
             v.patientId});
    if (v.tax > 0)
        lines.append({v.taxAccount, -v.tax, QStringLiteral("Tax Deduction of ") + v.patientText,
                      v.patientId});
    if (v.gross > 0)
        lines.append({companyAccount, v.gross,
                      QStringLiteral("Gross Receiving of ") + v.patientText, v.patientId});
    if (v.debts > 0) {
        const QString remarks = QStringLiteral("Debts Deduction of ") + v.patientText;
        lines.append({v.debtsAccount, -v.debts, remarks, v.patientId});
        lines.append({companyAccount, v.debts, remarks, v.patientId});
    }
    ledger::AddVoucherDetails(c, voucherId, lines);
}

qint64 storedId(const db::RecordSet& bill, const QString& column) {
    return bill.isNull(column) ? 0 : bill.integer(column);
}

} // namespace

void PostPanelBill(db::Connection& c, qint64 panelId, const PanelVoucherValues& v) {
    const db::RecordSet bill = c.query(
        QStringLiteral("SELECT AccountVoucherID, BRID FROM data_Panelinfo WHERE PanelID = ?"),
        {panelId});
    if (bill.isEmpty())
        return;
    const qint64 companyAccount = ledger::GetPanelCompanyAccountNo(c, v.panelCompanyId);
    refuseMissingAccounts(c, v, companyAccount);
    refuseUnbalanced(v);

    const qint64 journal = writeHeader(c, storedId(bill, QStringLiteral("AccountVoucherID")),
                                       v.journalDate, kJournalRemarks, v, false);
    addJournalLines(c, journal, v, companyAccount);
    const qint64 bank =
        writeHeader(c, storedId(bill, QStringLiteral("BRID")), v.bankDate, kBankRemarks, v, true);
    addBankLines(c, bank, v, companyAccount);
    c.execute(QStringLiteral(
                  "UPDATE data_Panelinfo SET AccountVoucherID = ?, BRID = ? WHERE PanelID = ?"),
              {journal, bank, panelId});
    ledger::CheckPostedVouchers(c, {journal, bank});
}

void DeletePanelVouchers(db::Connection& c, qint64 panelId) {
    const db::RecordSet bill = c.query(
        QStringLiteral("SELECT AccountVoucherID, BRID FROM data_Panelinfo WHERE PanelID = ?"),
        {panelId});
    if (bill.isEmpty())
        return;
    for (const char* column : {"AccountVoucherID", "BRID"})
        if (const qint64 id = storedId(bill, QLatin1String(column)); id > 0)
            ledger::DeleteVoucher(c, id, true);
}

} // namespace panels
