#include "inventory_posting/Cls_SReturn.h"

#include "frame/Settings.h"
#include "inventory_posting/DocumentVouchers.h"
#include "ledger/Posting.h"
#include "platform/db/Connection.h"

using inventory_posting::AccountConfigured;
using inventory_posting::AddAccountLine;
using inventory_posting::AddClosingLines;
using inventory_posting::ConfiguredAccount;
using inventory_posting::LineSide;
using inventory_posting::PostingDocument;
using inventory_posting::VoucherLines;

namespace {

const QString kSReturnAuto = QStringLiteral("Auto S.Return Voucher");
const QString kSReturnLineAuto = QStringLiteral("'Auto SReturn Voucher'");
const QString kSReturnCash = QStringLiteral("Auto SReturn Voucher");

QString sReturnHeaderRemarks(const PostingDocument& d) {
    return d.remarksOr(kSReturnAuto);
}

// The return voucher's lines. The sales return account is tested here only in the first
// posting: a re-posting tests it before anything, under its own message.
VoucherLines sReturnLines(db::Connection& c, const PostingDocument& d, const QString& remarks,
                          bool adding) {
    VoucherLines lines;
    AddAccountLine(lines, gSalesRAccount, "Sales Return Return", d.totalAmount, LineSide::Debit,
                   remarks, adding);
    if (gAutoPostCGSVoucher) {
        AccountConfigured(gPurchaseAccount, "Purchase");
        AccountConfigured(gCGSAccount, "CGS");
        // The goods come back into stock at their cost, the way a sale took them out; lines
        // without a cost bring them back at the return's total.
        const double cost = ledger::GetCostOfSales(c, d.salesId);
        const double amount = cost > 0 ? cost : d.totalAmount;
        const QString costRemarks = sReturnHeaderRemarks(d);
        lines.append({ConfiguredAccount(gPurchaseAccount), -amount, costRemarks, 0});
        lines.append({ConfiguredAccount(gCGSAccount), amount, costRemarks, 0});
    }
    AddClosingLines(c, lines, d, LineSide::Debit, gSalesRExpenseAccount, "Sales Return Expense",
                    gSalesRDiscountAccount, "Sales Return Discount", remarks);
    return lines;
}

const inventory_posting::DocumentVoucherKind& sReturnKind() {
    static const inventory_posting::DocumentVoucherKind kind{
        .prefix = QStringLiteral("SR-"),
        .cashPrefix = QStringLiteral("CP-"),
        .cashReceived = false,
        .headerRemarks = sReturnHeaderRemarks,
        .repostedHeaderRemarks = sReturnHeaderRemarks,
        .lineRemarks = [](const PostingDocument& d) { return d.remarksOr(kSReturnLineAuto); },
        .cashText = kSReturnCash,
        // A re-posting requires the sales return account whatever the total.
        .before =
            [](const PostingDocument&, bool adding) {
                if (!adding)
                    AccountConfigured(gSalesRAccount, "Sales Return");
            },
        .lines = sReturnLines,
    };
    return kind;
}

} // namespace

bool Cls_SReturn::Add_SReturnAccountVoucher(db::Connection& c, qint64 pVoucherID) {
    // The re-posting posts an unposted document as new and re-posts a posted one in place.
    return refusing(
        [&] { return inventory_posting::RepostDocument(c, pVoucherID, sReturnKind()); });
}

bool Cls_SReturn::Update_SReturnAccountVoucher(db::Connection& c, qint64 pVoucherID) {
    return refusing(
        [&] { return inventory_posting::RepostDocument(c, pVoucherID, sReturnKind()); });
}

bool Cls_SReturn::Delete_SReturnAccountVoucher(db::Connection& c, qint64 pVoucherID) {
    return inventory_posting::RemovePostedVouchers(c, pVoucherID);
}
