#pragma once

#include "frame/DocumentPosting.h"

// The posting of a purchase document (a "PURCHASE" row of data_SalesInfo) to the ledger, as two
// read-only vouchers in the document's date, session and business unit, linked from it:
//
//  - the purchase voucher "PV-" + SalesVNo (AccountVoucherID), in this order, each line for an
//    amount above 0: the purchase account debited with the total, the purchase expense account
//    debited with the expense, the purchase discount account credited with the special discount
//    (each rounded to 2 decimals), the supplier credited with the gross amount less the
//    discount;
//  - the cash payment voucher "CP-" + the next cash-payment serial of the document's session
//    (CashVoucherID), for cash paid: the supplier debited and the cash account of the
//    document's business unit credited with it.
//
// Line remarks are the document's trimmed remarks, "Auto Purchase Voucher" when it has none; so
// is the purchase voucher's header when first written, and "Auto Purchase Voucher" after a
// re-posting; the cash payment voucher's header reads "Auto Purchase Voucher On dd-MMM-yyyy".
//
// The calls run inside the caller's transaction and open none, and keep nothing between calls.
// An account a line needs that is not configured ("Purchase Account is missing in
// Configuration...", then the purchase expense and purchase discount accounts, each tested just
// before its line) or a supplier without an account number ("Party Account is missing in Parties
// Information...") is the refusal (refusal(), with where the account is set), never a box inside
// the save, and the call returns false at once; the caller rolls back. A voucher the ledger's check
// refuses throws db::SaveRefused, a database error db::DbError. An id without a document writes
// nothing and returns true.
class Cls_Purchase : public DocumentPosting {
public:
    bool Add_PurchaseAccountVoucher(db::Connection& c, qint64 pVoucherID);
    // Rewrites the vouchers in place (ids and numbers kept), the cash payment voucher kept,
    // removed or made by the cash paid now; a document not posted (or whose purchase voucher no
    // longer exists) is posted as the add does, a cash payment voucher it still links removed
    // first.
    bool Update_PurchaseAccountVoucher(db::Connection& c, qint64 pVoucherID);
    // Deletes both vouchers and clears both links. Always true.
    bool Delete_PurchaseAccountVoucher(db::Connection& c, qint64 pVoucherID);

    bool AddVoucher(db::Connection& c, qint64 documentId) override {
        return Add_PurchaseAccountVoucher(c, documentId);
    }
    bool UpdateVoucher(db::Connection& c, qint64 documentId) override {
        return Update_PurchaseAccountVoucher(c, documentId);
    }
    bool DeleteVoucher(db::Connection& c, qint64 documentId) override {
        return Delete_PurchaseAccountVoucher(c, documentId);
    }
};
