#include "inventory_posting/Cls_SReturn.h"

#include "frame/Settings.h"
#include "inventory_master/DocumentKinds.h"
#include "inventory_posting/DocumentVouchers.h"
#include "platform/db/Connection.h"

namespace inventory_posting {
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
    // The goods come back into stock at their cost, the way a sale took them out.
    AddCostLines(c, lines, d, false, sReturnHeaderRemarks(d));
    AddClosingLines(lines, d, LineSide::Debit, gSalesRExpenseAccount, "Sales Return Expense",
                    gSalesRDiscountAccount, "Sales Return Discount", remarks);
    return lines;
}

const DocumentVoucherKind& sReturnKind() {
    static const DocumentVoucherKind kind{
        .prefix = inventory_master::DocumentKindOf(QStringLiteral("SRETURN")).numberPrefix,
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
} // namespace inventory_posting

bool Cls_SReturn::Add_SReturnAccountVoucher(db::Connection& c, qint64 pVoucherID) {
    // The re-posting posts an unposted document as new and re-posts a posted one in place.
    return refusing([&] {
        inventory_posting::RepostDocument(c, pVoucherID, inventory_posting::sReturnKind());
        return true;
    });
}

bool Cls_SReturn::Update_SReturnAccountVoucher(db::Connection& c, qint64 pVoucherID) {
    return refusing([&] {
        inventory_posting::RepostDocument(c, pVoucherID, inventory_posting::sReturnKind());
        return true;
    });
}

bool Cls_SReturn::Delete_SReturnAccountVoucher(db::Connection& c, qint64 pVoucherID) {
    inventory_posting::RemovePostedVouchers(c, pVoucherID);
    return true;
}
