#include "receipt_expenses/Cls_Purchase2.h"

#include "frame/Settings.h"
#include "ledger/Lookups.h"
#include "ledger/Posting.h"
#include "ledger/SystemVouchers.h"
#include "platform/db/Connection.h"
#include "platform/db/RecordSet.h"

#include <QDate>
#include <QString>
#include <QVariant>

#include <cmath>
#include <optional>

namespace {

// The expense receipt as its posting needs it, read afresh on every call.
struct ExpenseToPost {
    QVariant date;        // the day, or NULL
    QVariant sessionId;   // the receipt's session, or NULL
    int numberingSession; // where its "CP-" serial is taken: its session, else the current one
    QVariant businessUnitId;
    qint64 businessUnit = 0;
    qint64 typeAccount = 0; // the receipt type's own account; 0 for none
    QString typeTitle;
    QString remarks;
    double total = 0;
    qint64 cashVoucherId = 0;
};

qint64 expenseWholeOrZero(const db::RecordSet& rs, const QString& field) {
    return rs.isNull(field) ? 0 : rs.integer(field);
}

qint64 settingAccount(double setting) { return static_cast<qint64>(std::llround(setting)); }

std::optional<ExpenseToPost> readExpenseToPost(db::Connection& c, qint64 receiptId) {
    const db::RecordSet rs = c.query(
        QStringLiteral("SELECT r.ReceiptDate, r.SessionID, r.BUID, r.Remarks, r.PatientID, p.PatientName, "
                       "t.ReceiptTypeTitle, COALESCE(t.ReceiptAccountNo, 0) AS ReceiptAccountNo, r.TotalAmount, "
                       "r.CashVoucherID "
                       "FROM data_ReceiptsInfo r "
                       "LEFT OUTER JOIN gen_ReceiptTypesInfo t ON t.ReceiptTypeID = r.ReceiptTypeID "
                       "LEFT OUTER JOIN gen_PatientsInfo p ON p.PatientID = r.PatientID "
                       "WHERE r.ReceiptID = ?"),
        {receiptId});
    if (rs.isEmpty())
        return std::nullopt;
    ExpenseToPost r;
    if (const QDate day = rs.date(QStringLiteral("ReceiptDate")); day.isValid())
        r.date = day;
    if (!rs.isNull(QStringLiteral("SessionID")))
        r.sessionId = rs.integer(QStringLiteral("SessionID"));
    r.numberingSession = static_cast<int>(r.sessionId.isNull() ? gCurrentSessionID : r.sessionId.toLongLong());
    r.businessUnit = expenseWholeOrZero(rs, QStringLiteral("BUID"));
    r.businessUnitId = db::nullIfZero(r.businessUnit);
    r.typeAccount = expenseWholeOrZero(rs, QStringLiteral("ReceiptAccountNo"));
    r.typeTitle = rs.text(QStringLiteral("ReceiptTypeTitle"));
    // A receipt without a patient still names where its number and name would stand.
    r.remarks = rs.isNull(QStringLiteral("Remarks"))
                    ? QStringLiteral("Auto Exp. Receipt Voucher")
                    : rs.text(QStringLiteral("Remarks")) + QStringLiteral(", ") + rs.text(QStringLiteral("PatientID")) +
                          QStringLiteral(" - ") + rs.text(QStringLiteral("PatientName"));
    r.total = rs.number(QStringLiteral("TotalAmount"));
    r.cashVoucherId = expenseWholeOrZero(rs, QStringLiteral("CashVoucherID"));
    return r;
}

// The accounts of the voucher's two lines.
struct ExpenseAccounts {
    qint64 expense = 0;
    qint64 cash = 0;
};

// The accounts the voucher needs, each an existing Detail account; otherwise why not, naming the
// receipt type, the setting or the business unit whose account is missing. Nothing is written
// before this check.
QString expenseAccountsRefusal(db::Connection& c, const ExpenseToPost& r, ExpenseAccounts& accounts) {
    accounts.expense = r.typeAccount != 0 ? r.typeAccount : settingAccount(gReceiptExpenseAccount);
    if (!ledger::IsDetailAccount(c, accounts.expense))
        return r.typeAccount != 0
                   ? QStringLiteral("Expense Account Of Receipt Type %1 Is Not Defined.").arg(r.typeTitle)
                   : QStringLiteral("Receipt Expense Account Is Not Defined In Settings.");
    accounts.cash = ledger::GetBusinessUnitCashAccount(c, r.businessUnit, settingAccount(gCashAccount));
    if (!ledger::IsDetailAccount(c, accounts.cash)) {
        const QVariant unit = c.scalar(
            QStringLiteral("SELECT BusinessUnitTitle FROM gen_BusinessUnitsInfo WHERE BusinessUnitID = ?"),
            {r.businessUnit});
        return unit.isNull() ? QStringLiteral("Cash Account Is Not Defined In Settings.")
                             : QStringLiteral("Cash Account Of Business Unit %1 Is Not Defined.").arg(unit.toString());
    }
    return {};
}

// Signed amounts: the expense debited, the cash credited. No line names a patient.
void addExpenseLines(db::Connection& c, qint64 voucherId, const ExpenseToPost& r, const ExpenseAccounts& a) {
    ledger::AddVoucherDetails(c, voucherId, {{a.expense, -r.total, r.remarks, 0}, {a.cash, r.total, r.remarks, 0}});
}

ledger::SystemVoucher expenseVoucherHeader(const ExpenseToPost& r) {
    return {r.date, r.sessionId, r.businessUnitId, r.remarks};
}

qint64 makeExpenseVoucher(db::Connection& c, const ExpenseToPost& r, const ExpenseAccounts& a) {
    return ledger::MakeCashVoucher(c, QStringLiteral("CP-"), r.numberingSession, expenseVoucherHeader(r),
                                   [&](qint64 voucherId, bool) { addExpenseLines(c, voucherId, r, a); });
}

void linkExpenseVoucher(db::Connection& c, qint64 receiptId, qint64 voucherId) {
    c.execute(QStringLiteral("UPDATE data_ReceiptsInfo SET CashVoucherID = ? WHERE ReceiptID = ?"),
              {db::nullIfZero(voucherId), receiptId});
}

} // namespace

bool Cls_Purchase2::Add_ReceiptBookExpVoucher(db::Connection& c, qint64 receiptId) {
    clearRefusal();
    const std::optional<ExpenseToPost> r = readExpenseToPost(c, receiptId);
    if (!r || r->total <= 0)
        return true;
    ExpenseAccounts accounts;
    if (const QString why = expenseAccountsRefusal(c, *r, accounts); !why.isEmpty())
        return refuse(why);
    const qint64 voucher = makeExpenseVoucher(c, *r, accounts);
    linkExpenseVoucher(c, receiptId, voucher);
    ledger::CheckPostedVouchers(c, {voucher});
    return true;
}

bool Cls_Purchase2::Update_ReceiptBookExpVoucher(db::Connection& c, qint64 receiptId) {
    clearRefusal();
    const std::optional<ExpenseToPost> r = readExpenseToPost(c, receiptId);
    if (!r)
        return true;
    if (r->total <= 0) {
        // No voucher for a total of 0: the one it had goes, and the link with it.
        if (r->cashVoucherId != 0) {
            ledger::DeleteVoucher(c, r->cashVoucherId, true);
            linkExpenseVoucher(c, receiptId, 0);
        }
        return true;
    }
    ExpenseAccounts accounts;
    if (const QString why = expenseAccountsRefusal(c, *r, accounts); !why.isEmpty())
        return refuse(why);
    // Rewritten in place; not posted yet, or its voucher gone (lines left of it go first): a new one.
    const qint64 voucher = ledger::SettleCashVoucher(
        c, r->cashVoucherId, true, QStringLiteral("CP-"), r->numberingSession, expenseVoucherHeader(*r),
        [&](qint64 voucherId, bool) { addExpenseLines(c, voucherId, *r, accounts); });
    linkExpenseVoucher(c, receiptId, voucher);
    ledger::CheckPostedVouchers(c, {voucher});
    return true;
}

bool Cls_Purchase2::Delete_ReceiptBookExpVoucher(db::Connection& c, qint64 receiptId) {
    clearRefusal();
    const db::RecordSet link =
        c.query(QStringLiteral("SELECT CashVoucherID FROM data_ReceiptsInfo WHERE ReceiptID = ?"), {receiptId});
    if (link.isEmpty())
        return true;
    if (const qint64 voucher = expenseWholeOrZero(link, QStringLiteral("CashVoucherID")); voucher != 0)
        ledger::DeleteVoucher(c, voucher, true);
    linkExpenseVoucher(c, receiptId, 0);
    return true;
}

namespace receipt_expenses {

std::unique_ptr<DocumentPosting> ExpenseReceiptPosting() { return std::make_unique<Cls_Purchase2>(); }

namespace {

class InStep : public Cls_Purchase2 {
public:
    bool AddVoucher(db::Connection&, qint64) override { return true; }
    bool UpdateVoucher(db::Connection& c, qint64 receiptId) override {
        const QVariant voucher =
            c.scalar(QStringLiteral("SELECT CashVoucherID FROM data_ReceiptsInfo WHERE ReceiptID = ?"), {receiptId});
        return voucher.isNull() || Update_ReceiptBookExpVoucher(c, receiptId);
    }
};

} // namespace

std::unique_ptr<DocumentPosting> PostedReceiptsInStep() { return std::make_unique<InStep>(); }

} // namespace receipt_expenses
