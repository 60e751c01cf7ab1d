#include "inventory_posting/Cls_Purchase.h"

#include "frame/Settings.h"
#include "inventory_posting/DocumentVouchers.h"
#include "ledger/Posting.h"
#include "platform/db/Connection.h"
#include "platform/db/Rounding.h"

using inventory_posting::AccountConfigured;
using inventory_posting::ConfiguredAccount;
using inventory_posting::PostingDocument;

namespace {

const QString kPurchaseAuto = QStringLiteral("Auto Purchase Voucher");

// The purchase voucher's lines; false after the message of the first account missing, each
// tested just before its line.
bool writePurchaseLines(db::Connection& c, const PostingDocument& d, qint64 voucher, const QString& remarks,
                        bool) {
    if (d.totalAmount > 0) {
        if (!AccountConfigured(gPurchaseAccount, "Purchase"))
            return false;
        ledger::AddVoucherDetail(c, voucher, ConfiguredAccount(gPurchaseAccount), -db::roundAmount(d.totalAmount),
                                 remarks, 0);
    }
    if (d.expense > 0) {
        if (!AccountConfigured(gPurchaseExpenseAccount, "Purchase Expense"))
            return false;
        ledger::AddVoucherDetail(c, voucher, ConfiguredAccount(gPurchaseExpenseAccount),
                                 -db::roundAmount(d.expense), remarks, 0);
    }
    if (d.specialDiscount > 0) {
        if (!AccountConfigured(gPurchaseDiscountAccount, "Purchase Discount"))
            return false;
        ledger::AddVoucherDetail(c, voucher, ConfiguredAccount(gPurchaseDiscountAccount),
                                 db::roundAmount(d.specialDiscount), remarks, 0);
    }
    if (const double owed = d.grossAmount - d.specialDiscount; owed > 0) {
        const qint64 supplier = inventory_posting::PartyAccountOrSay(c, d.partyId);
        if (supplier == 0)
            return false;
        ledger::AddVoucherDetail(c, voucher, supplier, owed, remarks, 0);
    }
    return true;
}

const inventory_posting::DocumentVoucherKind& purchaseKind() {
    static const inventory_posting::DocumentVoucherKind kind{
        .prefix = QStringLiteral("PV-"),
        .cashPrefix = QStringLiteral("CP-"),
        .cashReceived = false,
        .headerRemarks = [](const PostingDocument& d) { return d.remarksOr(kPurchaseAuto); },
        .repostedHeaderRemarks = [](const PostingDocument&) { return kPurchaseAuto; },
        .lineRemarks = [](const PostingDocument& d) { return d.remarksOr(kPurchaseAuto); },
        .cashText = kPurchaseAuto,
        .before = {},
        .lines = writePurchaseLines,
    };
    return kind;
}

} // namespace

bool Cls_Purchase::Add_PurchaseAccountVoucher(db::Connection& c, qint64 pVoucherID) {
    return inventory_posting::PostDocument(c, pVoucherID, purchaseKind());
}

bool Cls_Purchase::Update_PurchaseAccountVoucher(db::Connection& c, qint64 pVoucherID) {
    return inventory_posting::RepostDocument(c, pVoucherID, purchaseKind());
}

bool Cls_Purchase::Delete_PurchaseAccountVoucher(db::Connection& c, qint64 pVoucherID) {
    return inventory_posting::RemovePostedVouchers(c, pVoucherID);
}
