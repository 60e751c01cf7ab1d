/*
 * Supplies what is particular to a purchase, its prefixes, remarks and ledger lines, as a
 * DocumentVoucherKind that the shared posting routines read. Add and update differ only in the
 * routine they call, PostDocument or RepostDocument, and both run it inside refusing(). Delete
 * works from the document id alone.
 */
#include "inventory_posting/Cls_Purchase.h"

#include "frame/Settings.h"
#include "inventory_master/DocumentKinds.h"
#include "inventory_posting/DocumentVouchers.h"
#include "platform/db/Connection.h"

namespace inventory_posting {
namespace {

const QString kPurchaseAuto = QStringLiteral("Auto Purchase Voucher");

// The purchase voucher's lines, each account tested just before its line.
VoucherLines purchaseLines(db::Connection& c, const PostingDocument& d, const QString& remarks,
                           bool) {
    VoucherLines lines;
    AddAccountLine(lines, gPurchaseAccount, "Purchase", d.totalAmount, LineSide::Debit, remarks);
    // Debit is the expense's side, so the discount and the supplier are credited: total 1000,
    // expense 50, discount 30 and gross 1050 give debits of 1000 and 50 against credits of 30 and
    // 1020.
    AddClosingLines(lines, d, LineSide::Debit, gPurchaseExpenseAccount, "Purchase Expense",
                    gPurchaseDiscountAccount, "Purchase Discount", remarks);
    return lines;
}

const DocumentVoucherKind& purchaseKind() {
    // The lambdas capture nothing, so one kind, built at the first call, serves later documents
    // too.
    static const DocumentVoucherKind kind{
        .prefix = inventory_master::DocumentKindOf(QStringLiteral("PURCHASE")).numberPrefix,
        .cashPrefix = QStringLiteral("CP-"),
        .cashReceived = false,
        .headerRemarks = [](const PostingDocument& d) { return d.remarksOr(kPurchaseAuto); },
        .repostedHeaderRemarks = [](const PostingDocument&) { return kPurchaseAuto; },
        .lineRemarks = [](const PostingDocument& d) { return d.remarksOr(kPurchaseAuto); },
        .cashText = kPurchaseAuto,
        .before = {},
        .lines = purchaseLines,
    };
    return kind;
}

} // namespace
} // namespace inventory_posting

bool Cls_Purchase::Add_PurchaseAccountVoucher(db::Connection& c, qint64 pVoucherID) {
    return refusing([&] {
        // The caller chooses between first posting and re-posting by the method it calls; this one
        // makes no test of its own for a document already posted.
        inventory_posting::PostDocument(c, pVoucherID, inventory_posting::purchaseKind());
        return true;
    });
}

bool Cls_Purchase::Update_PurchaseAccountVoucher(db::Connection& c, qint64 pVoucherID) {
    return refusing([&] {
        inventory_posting::RepostDocument(c, pVoucherID, inventory_posting::purchaseKind());
        return true;
    });
}

bool Cls_Purchase::Delete_PurchaseAccountVoucher(db::Connection& c, qint64 pVoucherID) {
    inventory_posting::RemovePostedVouchers(c, pVoucherID);
    return true;
}
