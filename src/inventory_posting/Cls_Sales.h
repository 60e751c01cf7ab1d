#pragma once

#include "frame/DocumentPosting.h"

// The posting of a sales document (a "SALES" row of data_SalesInfo: the sales invoice and the
// net cash sale) to the ledger, as two read-only vouchers in the document's date, session and
// business unit, linked from the document:
//
//  - the sales voucher "SV-" + SalesVNo (AccountVoucherID), in this order: the sales account
//    credited with the total (rounded to 2 decimals, for a total above 0); with cost posting
//    on, the cost of the lines credited to the purchase account and debited to the cost of
//    goods sold account (the total itself when the lines have no cost); the sales expense
//    account credited with the expense and the sales discount account debited with the special
//    discount (each rounded, when above 0); the party debited with the gross amount less the
//    discount (when above 0);
//  - the cash receipt voucher "CR-" + the next cash-receipt serial of the document's session
//    (CashVoucherID), for cash received: the party credited and the cash account of the
//    document's business unit debited with it.
//
// Voucher and line remarks are the document's trimmed remarks, "Auto Sales Voucher" when it has
// none; the cash receipt voucher's header reads "Auto Sales Voucher On dd-MMM-yyyy", as does the
// sales voucher's after a re-posting.
//
// The calls run inside the caller's transaction and open none; each reads the document afresh
// and the class keeps nothing between calls. A configured account that a line needs and that is
// not set is the refusal (refusal(), with where the account is set; never a box inside the save)
// ("Sales Account is missing in Configuration...", the purchase, CGS, sales expense and sales
// discount accounts likewise, in that order), as is a party without an account number ("Party
// Account is missing in Parties Information..."); the call then returns false at once and the
// caller rolls back what was written. A voucher the ledger's check refuses throws db::SaveRefused,
// a database error db::DbError. An id without a document writes nothing and returns true.
class Cls_Sales : public DocumentPosting {
public:
    // Writes the document's vouchers and links them.
    bool Add_SalesAccountVoucher(db::Connection& c, qint64 pVoucherID);
    // Rewrites them in place: the sales voucher keeps its id and number, the cash receipt
    // voucher is kept, removed or made by the cash received now. The sales account is required
    // here whatever the total. A document not posted (or whose sales voucher no longer exists)
    // is posted as the add does, a cash receipt voucher it still links removed first.
    bool Update_SalesAccountVoucher(db::Connection& c, qint64 pVoucherID);
    // Deletes both vouchers and clears both links. Always true.
    bool Delete_SalesAccountVoucher(db::Connection& c, qint64 pVoucherID);

    bool AddVoucher(db::Connection& c, qint64 documentId) override {
        return Add_SalesAccountVoucher(c, documentId);
    }
    bool UpdateVoucher(db::Connection& c, qint64 documentId) override {
        return Update_SalesAccountVoucher(c, documentId);
    }
    bool DeleteVoucher(db::Connection& c, qint64 documentId) override {
        return Delete_SalesAccountVoucher(c, documentId);
    }
};
