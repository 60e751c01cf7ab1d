/*
 * Describes a purchase return's two vouchers as one DocumentVoucherKind and leaves the writing to
 * the shared posting routines. Add and update both run RepostDocument inside refusing(), and the
 * kind's callbacks supply the remarks and, through pReturnLines, the ledger lines. Delete passes
 * only the document id, since it needs no kind.
 */
#include "inventory_posting/Cls_PReturn.h"

#include "frame/Settings.h"
#include "inventory_master/DocumentKinds.h"
#include "inventory_posting/DocumentVouchers.h"
#include "platform/db/Connection.h"

namespace inventory_posting {
namespace {

const QString kPReturnAuto = QStringLiteral("Auto PReturn Voucher");

// The return voucher's lines, each account tested just before its line.
VoucherLines pReturnLines(db::Connection& c, const PostingDocument& d, const QString& remarks,
                          bool) {
    VoucherLines lines;
    AddAccountLine(lines, gPurchaseRAccount, "Purchase Return", d.totalAmount, LineSide::Credit,
                   remarks);
    // Credit is the expense's side; the discount and the supplier go on the other one. Total 1000,
    // expense 50, discount 30 and gross 1050 give credits of 1000 and 50 against debits of 30 and
    // 1020, so both sides reach 1050.
    AddClosingLines(lines, d, LineSide::Credit, gPurchaseRExpenseAccount, "Purchase Return Expense",
                    gPurchaseRDiscountAccount, "Purchase Return Discount", remarks);
    return lines;
}

const DocumentVoucherKind& pReturnKind() {
    // Built at the first call and shared by later ones, so it must hold nothing taken from a
    // single document.
    static const DocumentVoucherKind kind{
        .prefix = inventory_master::DocumentKindOf(QStringLiteral("PRETURN")).numberPrefix,
        .cashPrefix = QStringLiteral("CR-"),
        .cashReceived = true,
        .headerRemarks = [](const PostingDocument& d) { return d.remarksOr(kPReturnAuto); },
        .repostedHeaderRemarks =
            [](const PostingDocument&) { return QStringLiteral("Auto P.Return Voucher"); },
        .lineRemarks = [](const PostingDocument& d) { return d.remarksOr(kPReturnAuto); },
        .cashText = kPReturnAuto,
        .before = {},
        .lines = pReturnLines,
    };
    return kind;
}

} // namespace
} // namespace inventory_posting

bool Cls_PReturn::Add_PReturnAccountVoucher(db::Connection& c, qint64 pVoucherID) {
    // The re-posting posts an unposted document as new and re-posts a posted one in place.
    return refusing([&] {
        inventory_posting::RepostDocument(c, pVoucherID, inventory_posting::pReturnKind());
        return true;
    });
}

bool Cls_PReturn::Update_PReturnAccountVoucher(db::Connection& c, qint64 pVoucherID) {
    return refusing([&] {
        inventory_posting::RepostDocument(c, pVoucherID, inventory_posting::pReturnKind());
        return true;
    });
}

// Not wrapped in refusing(), so an exception goes straight to the caller.
bool Cls_PReturn::Delete_PReturnAccountVoucher(db::Connection& c, qint64 pVoucherID) {
    inventory_posting::RemovePostedVouchers(c, pVoucherID);
    return true;
}
