#pragma once

#include "frame/DocumentPosting.h"

// The posting of a sales return (an "SRETURN" row of data_SalesInfo: goods a party brings back)
// to the ledger, as two read-only vouchers in the document's date, session and business unit,
// linked from it:
//
//  - the return voucher "SR-" + SalesVNo (AccountVoucherID), in this order: the sales return
//    account debited with the total (rounded to 2 decimals, for a total above 0); with cost
//    posting on, the cost of the goods returned taken back out of the cost of goods sold
//    account (credited) into the purchase account (debited), the total itself on both when the
//    lines have no cost; the sales return expense account debited with the expense and the
//    sales return discount account credited with the special discount (each rounded, when above
//    0); the party credited with the gross amount less the discount (when above 0);
//  - the cash payment voucher "CP-" + the next cash-payment serial of the document's session
//    (CashVoucherID), for cash paid back: the party debited and the cash account of the
//    document's business unit credited with it.
//
// The return voucher's header, at the first posting and at every re-posting, and its cost lines
// carry the document's trimmed remarks, "Auto S.Return Voucher" when it has none; every other
// line carries the document's trimmed remarks, "'Auto SReturn Voucher'" (quotes and all) when it
// has none; the cash payment voucher's header reads "Auto SReturn Voucher On dd-MMM-yyyy".
//
// The calls run inside the caller's transaction and open none, and keep nothing between calls.
// A configured account a line needs that is not set is the refusal (refusal(), with where the
// account is set), never a box inside the save,, the first only, in the order of the lines ("Sales
// Return Return Account is missing in Configuration..." for the sales return account at the first
// posting, then the purchase, CGS, sales return expense and sales return discount accounts), as is
// a party without an account number ("Party Account is missing in Parties Information..."); the
// call then returns false at once and the caller rolls back what was written. A re-posting requires
// the sales return account before it changes anything, whatever the total ("Sales Return Account is
// missing in Configuration..."). A voucher the ledger's check refuses throws db::SaveRefused, a
// database error db::DbError. An id without a document writes nothing and returns true.
class Cls_SReturn : public DocumentPosting {
public:
    // Writes the document's vouchers and links them. A document already posted is re-posted
    // into its own vouchers, as the update does, so it never holds two pairs.
    bool Add_SReturnAccountVoucher(db::Connection& c, qint64 pVoucherID);
    // Rewrites the vouchers in place: the return voucher keeps its id and number, the cash
    // payment voucher is kept, removed or made by the cash paid back now. A document not posted
    // (or whose return voucher no longer exists) is posted as the add does, a cash payment
    // voucher it still links removed first.
    bool Update_SReturnAccountVoucher(db::Connection& c, qint64 pVoucherID);
    // Deletes both vouchers and clears both links. Always true.
    bool Delete_SReturnAccountVoucher(db::Connection& c, qint64 pVoucherID);

    bool AddVoucher(db::Connection& c, qint64 documentId) override {
        return Add_SReturnAccountVoucher(c, documentId);
    }
    bool UpdateVoucher(db::Connection& c, qint64 documentId) override {
        return Update_SReturnAccountVoucher(c, documentId);
    }
    bool DeleteVoucher(db::Connection& c, qint64 documentId) override {
        return Delete_SReturnAccountVoucher(c, documentId);
    }
};
