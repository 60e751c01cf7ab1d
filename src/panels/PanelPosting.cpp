#include "panels/PanelPosting.h"

#include "ledger/Lookups.h"
#include "ledger/Posting.h"
#include "ledger/WholeVoucher.h"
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

// Signed amounts: a credit above 0, a debit below.
QList<ledger::VoucherLine> journalLines(const PanelVoucherValues& v, qint64 companyAccount) {
    if (v.claimed <= 0)
        return {};
    const QString remarks = QStringLiteral("Claimed Bill of ") + v.patientText;
    return {{companyAccount, -v.claimed, remarks, v.patientId},
            {v.incomeAccount, v.claimed, remarks, v.patientId}};
}

QList<ledger::VoucherLine> bankLines(const PanelVoucherValues& v, qint64 companyAccount) {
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
    return lines;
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

    // Both vouchers rewritten in place as the bill now stands, or made "PJ-" + the bill's entry
    // number when the bill has none yet or the one it names is gone.
    const QString number = QStringLiteral("PJ-%1").arg(v.entryNumber);
    const QVariant unit = db::nullIfZero(v.businessUnitId);
    const QVariant session = db::nullIfZero(v.sessionId);
    const ledger::DocumentVoucher journal{
        .link = QStringLiteral("AccountVoucherID"),
        .linkedId = storedId(bill, QStringLiteral("AccountVoucherID")),
        .number = number,
        .voucher = {{v.journalDate, session, unit, kJournalRemarks},
                    journalLines(v, companyAccount)}};
    const ledger::DocumentVoucher bank{
        .link = QStringLiteral("BRID"),
        .linkedId = storedId(bill, QStringLiteral("BRID")),
        .number = number,
        .voucher = {{v.bankDate, session, unit, kBankRemarks, v.bankAccount},
                    bankLines(v, companyAccount)}};
    ledger::PostVouchers(c, {{QStringLiteral("data_Panelinfo"), QStringLiteral("PanelID"), panelId},
                             {journal, bank}});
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
