#pragma once

#include "frame/DocumentPosting.h"

// The posting of the stock vouchers: a stock out document ("ISSUE") as the read-only voucher
// "SO-" + SalesVNo, the purchase account credited and the stock out account debited with the
// document's gross amount, and a stock in document ("RECEIVE") as "SI-" + SalesVNo, the stock in
// account debited and the stock out account credited with it; the amount to 4 decimals, lines
// only for a gross amount above 0. The voucher is dated on the document's day in its session
// and business unit and linked in AccountVoucherID; there is no cash voucher.
//
// The header's remarks are the document's trimmed remarks, "Auto S.Issue Voucher" or "Auto
// S.Receive Voucher" when it has none, at the first posting and at every re-posting; the lines'
// remarks are the document's trimmed remarks, " Auto <voucher number> On dd-MMM-yyyy" when it
// has none.
//
// Both accounts of the kind are tested before anything is written (ISSUE: "Purchase Account is
// missing in Configuration...", then "Stock Out Account ..."; RECEIVE: the stock out account,
// then "Stock In Account ..."): the first missing is the refusal (refusal(), with where the account
// is set), never a box inside the save, and the call returns false. The calls run inside the
// caller's transaction and keep nothing between calls; an id without a document writes nothing and
// returns true.
class Cls_Issue : public DocumentPosting {
public:
    bool Add_IssueAccountVoucher(db::Connection& c, qint64 pVoucherID);
    // Rewrites the voucher in place (id and number kept); a document not posted, or whose
    // voucher no longer exists, is posted as the add does.
    bool Update_IssueAccountVoucher(db::Connection& c, qint64 pVoucherID);
    // Deletes the document's vouchers and clears both links, for both kinds. Always true.
    bool Delete_StockAccountVoucher(db::Connection& c, qint64 pVoucherID);
    bool Add_ReceiveAccountVoucher(db::Connection& c, qint64 pVoucherID);
    bool Update_ReceiveAccountVoucher(db::Connection& c, qint64 pVoucherID);

    // The document pattern's steps post a "RECEIVE" document as a stock receipt and any other as
    // a stock issue.
    bool AddVoucher(db::Connection& c, qint64 documentId) override;
    bool UpdateVoucher(db::Connection& c, qint64 documentId) override;
    bool DeleteVoucher(db::Connection& c, qint64 documentId) override {
        return Delete_StockAccountVoucher(c, documentId);
    }
};
