#include "inventory_posting/Cls_Sales.h"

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

const QString kSalesAuto = QStringLiteral("Auto Sales Voucher");

// The sales voucher's lines. The sales account is tested here only in the first posting: a
// re-posting tests it before anything.
VoucherLines salesLines(db::Connection& c, const PostingDocument& d, const QString& remarks,
                        bool adding) {
    VoucherLines lines;
    AddAccountLine(lines, gSalesAccount, "Sales", d.totalAmount, LineSide::Credit, remarks, adding);
    if (gAutoPostCGSVoucher) {
        AccountConfigured(gPurchaseAccount, "Purchase");
        AccountConfigured(gCGSAccount, "CGS");
        const qint64 purchase = ConfiguredAccount(gPurchaseAccount);
        const qint64 cgs = ConfiguredAccount(gCGSAccount);
        VoucherLines cost = ledger::CostOfSalesLines(c, d.salesId, remarks, purchase, cgs);
        // Lines without a cost post the goods at their sale total, so the cost is never left out.
        if (cost.isEmpty())
            cost = {{purchase, d.totalAmount, remarks, 0}, {cgs, -d.totalAmount, remarks, 0}};
        lines += cost;
    }
    AddClosingLines(c, lines, d, LineSide::Credit, gSalesExpenseAccount, "Sales Expense",
                    gSalesDiscountAccount, "Sales Discount", remarks);
    return lines;
}

const inventory_posting::DocumentVoucherKind& salesKind() {
    static const inventory_posting::DocumentVoucherKind kind{
        .prefix = QStringLiteral("SV-"),
        .cashPrefix = QStringLiteral("CR-"),
        .cashReceived = true,
        .headerRemarks = [](const PostingDocument& d) { return d.remarksOr(kSalesAuto); },
        .repostedHeaderRemarks = [](const PostingDocument& d) { return d.onDate(kSalesAuto); },
        .lineRemarks = [](const PostingDocument& d) { return d.remarksOr(kSalesAuto); },
        .cashText = kSalesAuto,
        // A re-posting requires the sales account whatever the total.
        .before =
            [](const PostingDocument&, bool adding) {
                if (!adding)
                    AccountConfigured(gSalesAccount, "Sales");
            },
        .lines = salesLines,
    };
    return kind;
}

} // namespace

bool Cls_Sales::Add_SalesAccountVoucher(db::Connection& c, qint64 pVoucherID) {
    return refusing([&] { return inventory_posting::PostDocument(c, pVoucherID, salesKind()); });
}

bool Cls_Sales::Update_SalesAccountVoucher(db::Connection& c, qint64 pVoucherID) {
    return refusing([&] { return inventory_posting::RepostDocument(c, pVoucherID, salesKind()); });
}

bool Cls_Sales::Delete_SalesAccountVoucher(db::Connection& c, qint64 pVoucherID) {
    return inventory_posting::RemovePostedVouchers(c, pVoucherID);
}
