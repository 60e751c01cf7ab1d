#pragma once

#include "frame/DocumentPosting.h"

// The posting of a purchase return (a "PRETURN" row of data_SalesInfo: goods sent back to the
// supplier) to the ledger, as two read-only vouchers in the document's date, session and
// business unit, linked from it:
//
//  - the return voucher "PR-" + SalesVNo (AccountVoucherID), in this order, each line for an
//    amount above 0: the purchase return account credited with the total, the purchase return
//    expense account credited with the expense, the purchase return discount account debited
//    with the special discount (each rounded to 2 decimals), the supplier debited with the gross
//    amount less the discount;
//  - the cash receipt voucher "CR-" + the next cash-receipt serial of the document's session
//    (CashVoucherID), for cash received back: the supplier credited and the cash account of the
//    document's business unit debited with it.
//
// Line remarks are the document's trimmed remarks, "Auto PReturn Voucher" when it has none; so
// is the return voucher's header when first written, and "Auto P.Return Voucher" after a
// re-posting, whatever the document says; the cash receipt voucher's header reads "Auto PReturn
// Voucher On dd-MMM-yyyy".
//
// The calls run inside the caller's transaction and open none, and keep nothing between calls.
// An account a line needs that is not configured ("Purchase Return Account is missing in
// Configuration...", then the purchase return expense and purchase return discount accounts,
// each tested just before its line) or a supplier without an account number ("Party Account is
// missing in Parties Information...") is the refusal (refusal(), with where the account is set),
// never a box inside the save, and the call returns false at once; the caller rolls back. A voucher
// the ledger's check refuses throws db::SaveRefused, a database error db::DbError. An id without a
// document writes nothing and returns true.
class Cls_PReturn : public DocumentPosting {
public:
    // Writes the document's vouchers and links them. A document already posted is re-posted
    // into its own vouchers, as the update does, so it never holds two pairs.
    bool Add_PReturnAccountVoucher(db::Connection& c, qint64 pVoucherID);
    // Rewrites the vouchers in place (ids and numbers kept), the cash receipt voucher kept,
    // removed or made by the cash received now; a document not posted (or whose return voucher
    // no longer exists) is posted as the add does, a cash receipt voucher it still links removed
    // first.
    bool Update_PReturnAccountVoucher(db::Connection& c, qint64 pVoucherID);
    // Deletes both vouchers and clears both links. Always true.
    bool Delete_PReturnAccountVoucher(db::Connection& c, qint64 pVoucherID);

    bool AddVoucher(db::Connection& c, qint64 documentId) override {
        return Add_PReturnAccountVoucher(c, documentId);
    }
    bool UpdateVoucher(db::Connection& c, qint64 documentId) override {
        return Update_PReturnAccountVoucher(c, documentId);
    }
    bool DeleteVoucher(db::Connection& c, qint64 documentId) override {
        return Delete_PReturnAccountVoucher(c, documentId);
    }
};
