#pragma once

#include "frame/DocumentPosting.h"

// The posting of a counter income receipt (a data_ReceiptsInfo row) to the ledger, used by every
// receipt window and by the maintenance re-posting. A receipt posts as two read-only vouchers,
// dated on the receipt's day in its session and business unit, linked from the receipt:
//
//  - the account voucher "RB-" + ReceiptVNo (AccountVoucherID): the counter cash party
//    (gMyCashPartyAccount) debited and the receipt type's account credited with the total, and,
//    for a doctor's share above 0, the doctor's account credited and the type's account debited
//    with the share;
//  - the cash receipt voucher "CR-" + the next cash-receipt serial of the receipt's session
//    (CashVoucherID), only for a total above 0: the counter cash party credited and the cash
//    account of the receipt's business unit debited with the total (gCashAccount for a receipt
//    without a unit or a unit without a cash account).
//
// Amounts post rounded to 2 decimals, the same total on both vouchers, so the counter cash party
// nets to zero. Each call reads the receipt afresh; the class keeps nothing between calls.
//
// The calls run inside the caller's transaction and open none. A missing account (the counter
// cash party or the receipt type's account for a total above 0, the doctor's account for a share
// above 0; checked in that order) is the refusal (refusal(), with where the account is set), never
// a box inside the save, and the call returns false with nothing written, and the caller rolls
// back. Any other refusal (a voucher the ledger's check rejects) throws db::SaveRefused and any
// database error db::DbError, to the caller. No window events are processed while a posting runs.
class Cls_Sales2 : public DocumentPosting {
public:
    // Writes both vouchers of the receipt afresh and links them (the links it has are not looked
    // at). True also when no receipt has this id.
    bool Add_ReceiptBookVoucher(db::Connection& c, qint64 receiptId);
    // Rewrites the receipt's vouchers in place from the receipt as it now stands: the lines anew,
    // the headers' date, session, unit and remarks, the numbers kept. The cash receipt voucher is
    // kept for a total above 0 (made anew when there is none), removed and unlinked otherwise. A
    // receipt not posted yet (no account voucher, or one that no longer exists) is posted afresh,
    // a cash receipt voucher it still links removed first so its cash never posts twice.
    bool Update_ReceiptBookVoucher(db::Connection& c, qint64 receiptId);
    // Deletes both vouchers, headers and lines, and clears both links. Always true.
    bool Delete_ReceiptBookVoucher(db::Connection& c, qint64 receiptId);

    // The document pattern's posting steps.
    bool AddVoucher(db::Connection& c, qint64 documentId) override {
        return Add_ReceiptBookVoucher(c, documentId);
    }
    bool UpdateVoucher(db::Connection& c, qint64 documentId) override {
        return Update_ReceiptBookVoucher(c, documentId);
    }
    bool DeleteVoucher(db::Connection& c, qint64 documentId) override {
        return Delete_ReceiptBookVoucher(c, documentId);
    }
};
