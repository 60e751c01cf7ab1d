#include "receipt_expenses/Cls_Purchase2.h"

#include "frame/Settings.h"
#include "ledger/Lookups.h"
#include "ledger/Posting.h"
#include "ledger/WholeVoucher.h"
#include "platform/db/Connection.h"
#include "platform/db/RecordSet.h"
#include "receipts/ReceiptPosting.h"

#include <QString>
#include <QVariant>

#include <cmath>
#include <optional>

namespace {

using receipts::ReceiptToPost;

qint64 settingAccount(double setting) {
    return static_cast<qint64>(std::llround(setting));
}

// A receipt without a patient still names where its number and name would stand.
QString expenseRemarks(const ReceiptToPost& r) {
    return r.remarks.isNull() ? QStringLiteral("Auto Exp. Receipt Voucher")
                              : r.remarks.toString() + QStringLiteral(", ") + r.patientId +
                                    QStringLiteral(" - ") + r.patientName.toString();
}

// The accounts of the voucher's two lines.
struct ExpenseAccounts {
    qint64 expense = 0;
    qint64 cash = 0;
};

// The accounts the voucher needs, each an existing Detail account; otherwise why not, naming the
// receipt type, the setting or the business unit whose account is missing. Nothing is written
// before this check.
QString expenseAccountsRefusal(db::Connection& c, const ReceiptToPost& r,
                               ExpenseAccounts& accounts) {
    accounts.expense = r.typeAccount != 0 ? r.typeAccount : settingAccount(gReceiptExpenseAccount);
    if (!ledger::IsDetailAccount(c, accounts.expense))
        return r.typeAccount != 0
                   ? QStringLiteral("Expense Account Of Receipt Type %1 Is Not Defined.")
                         .arg(r.typeTitle)
                   : QStringLiteral("Receipt Expense Account Is Not Defined In Settings.");
    accounts.cash =
        ledger::GetBusinessUnitCashAccount(c, r.businessUnit, settingAccount(gCashAccount));
    if (!ledger::IsDetailAccount(c, accounts.cash)) {
        const QVariant unit = c.scalar(
            QStringLiteral(
                "SELECT BusinessUnitTitle FROM gen_BusinessUnitsInfo WHERE BusinessUnitID = ?"),
            {r.businessUnit});
        return unit.isNull() ? QStringLiteral("Cash Account Is Not Defined In Settings.")
                             : QStringLiteral("Cash Account Of Business Unit %1 Is Not Defined.")
                                   .arg(unit.toString());
    }
    return {};
}

// The receipt's cash payment voucher handed to the ledger: `linked` rewritten in place (lines
// anew), or made when it is none or gone, or, without `accounts` (a total of 0), removed; then
// linked. Signed amounts: the expense debited, the cash credited, with the total as stored. No
// line names a patient.
void postExpenseVoucher(db::Connection& c, qint64 receiptId, const ReceiptToPost& r, qint64 linked,
                        std::optional<ExpenseAccounts> accounts) {
    const QString remarks = expenseRemarks(r);
    ledger::DocumentVoucher voucher{.link = QStringLiteral("CashVoucherID"),
                                    .linkedId = linked,
                                    .wanted = accounts.has_value(),
                                    .series = QStringLiteral("CP-"),
                                    .numberingSession = r.numberingSession,
                                    .voucher = {r.header(remarks), {}}};
    if (accounts)
        voucher.voucher.lines = {{accounts->expense, -r.total, remarks, 0},
                                 {accounts->cash, r.total, remarks, 0}};
    ledger::PostVouchers(c, {receipts::ReceiptLinks(receiptId), {voucher}});
}

} // namespace

bool Cls_Purchase2::Add_ReceiptBookExpVoucher(db::Connection& c, qint64 receiptId) {
    clearRefusal();
    const std::optional<ReceiptToPost> r = receipts::ReadReceiptToPost(c, receiptId);
    if (!r || r->total <= 0)
        return true;
    ExpenseAccounts accounts;
    if (const QString why = expenseAccountsRefusal(c, *r, accounts); !why.isEmpty())
        return refuse(why);
    postExpenseVoucher(c, receiptId, *r, 0, accounts);
    return true;
}

bool Cls_Purchase2::Update_ReceiptBookExpVoucher(db::Connection& c, qint64 receiptId) {
    clearRefusal();
    const std::optional<ReceiptToPost> r = receipts::ReadReceiptToPost(c, receiptId);
    if (!r)
        return true;
    if (r->total <= 0) {
        // No voucher for a total of 0: the one it had goes, and the link with it.
        if (r->cashVoucherId != 0)
            postExpenseVoucher(c, receiptId, *r, r->cashVoucherId, std::nullopt);
        return true;
    }
    ExpenseAccounts accounts;
    if (const QString why = expenseAccountsRefusal(c, *r, accounts); !why.isEmpty())
        return refuse(why);
    // Not posted yet, or its voucher gone (lines left of it go first): a new one.
    postExpenseVoucher(c, receiptId, *r, r->cashVoucherId, accounts);
    return true;
}

bool Cls_Purchase2::Delete_ReceiptBookExpVoucher(db::Connection& c, qint64 receiptId) {
    clearRefusal();
    const db::RecordSet link =
        c.query(QStringLiteral("SELECT CashVoucherID FROM data_ReceiptsInfo WHERE ReceiptID = ?"),
                {receiptId});
    if (link.isEmpty())
        return true;
    if (!link.isNull(QStringLiteral("CashVoucherID")) &&
        link.integer(QStringLiteral("CashVoucherID")) != 0)
        ledger::DeleteVoucher(c, link.integer(QStringLiteral("CashVoucherID")), true);
    c.execute(
        QStringLiteral("UPDATE data_ReceiptsInfo SET CashVoucherID = NULL WHERE ReceiptID = ?"),
        {receiptId});
    return true;
}

namespace receipt_expenses {

std::unique_ptr<DocumentPosting> ExpenseReceiptPosting() {
    return std::make_unique<Cls_Purchase2>();
}

namespace {

class InStep : public Cls_Purchase2 {
public:
    bool AddVoucher(db::Connection&, qint64) override { return true; }
    bool UpdateVoucher(db::Connection& c, qint64 receiptId) override {
        const QVariant voucher = c.scalar(
            QStringLiteral("SELECT CashVoucherID FROM data_ReceiptsInfo WHERE ReceiptID = ?"),
            {receiptId});
        return voucher.isNull() || Update_ReceiptBookExpVoucher(c, receiptId);
    }
};

} // namespace

std::unique_ptr<DocumentPosting> PostedReceiptsInStep() {
    return std::make_unique<InStep>();
}

} // namespace receipt_expenses
