#include "inventory_posting/Cls_Sales.h"

#include "frame/Settings.h"
#include "inventory_posting/DocumentVouchers.h"
#include "ledger/Posting.h"
#include "platform/db/Connection.h"

using inventory_posting::AccountConfigured;
using inventory_posting::ConfiguredAccount;
using inventory_posting::LineSide;
using inventory_posting::PostingDocument;
using inventory_posting::WriteAccountLine;
using inventory_posting::WriteClosingLines;

namespace {

const QString kSalesAuto = QStringLiteral("Auto Sales Voucher");

// The sales voucher's lines; false after the message of the first account missing. The sales
// account is tested here only in the first posting: a re-posting tests it before anything.
bool writeSalesLines(db::Connection& c, const PostingDocument& d, qint64 voucher,
                     const QString& remarks, bool adding) {
    if (!WriteAccountLine(c, voucher, gSalesAccount, "Sales", d.totalAmount, LineSide::Credit,
                          remarks, adding))
        return false;
    if (gAutoPostCGSVoucher) {
        if (!AccountConfigured(gPurchaseAccount, "Purchase") ||
            !AccountConfigured(gCGSAccount, "CGS"))
            return false;
        const qint64 purchase = ConfiguredAccount(gPurchaseAccount);
        const qint64 cgs = ConfiguredAccount(gCGSAccount);
        // Lines without a cost post the goods at their sale total, so the cost is never left out.
        if (!ledger::PostCostOfSales(c, d.salesId, voucher, remarks, purchase, cgs)) {
            ledger::AddVoucherDetail(c, voucher, purchase, d.totalAmount, remarks, 0);
            ledger::AddVoucherDetail(c, voucher, cgs, -d.totalAmount, remarks, 0);
        }
    }
    return WriteClosingLines(c, voucher, d, LineSide::Credit, gSalesExpenseAccount, "Sales Expense",
                             gSalesDiscountAccount, "Sales Discount", remarks);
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
        .before = [](const PostingDocument&,
                     bool adding) { return adding || AccountConfigured(gSalesAccount, "Sales"); },
        .lines = writeSalesLines,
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
