#pragma once

#include "frame/DocumentPosting.h"

#include <memory>

// The posting of a counter expense receipt (an "EXP" row of data_ReceiptsInfo): one read-only
// cash payment voucher "CP-" + the next cash-payment serial of the receipt's session, dated on the
// receipt's day in its session and business unit, linked from the receipt (CashVoucherID). It
// debits the receipt type's account (the setting gReceiptExpenseAccount for a receipt without a
// type or a type without an account) and credits the cash account of the receipt's business
// unit (gCashAccount for a receipt without a unit) with the receipt's total, as stored. The
// remarks of the header and both lines: "Auto Exp. Receipt Voucher" for a receipt without
// remarks, else the remarks, ", ", the patient's number, " - " and name. A receipt whose total
// is not above 0 has no voucher.
//
// Each call works from the stored receipt alone, for a receipt of any session (the maintenance
// re-posting calls the update with the receipt's key), inside the caller's transaction, and
// opens none. An account a voucher needs that is 0 or not an existing Detail account refuses
// the call before anything is written: false, with the account named in refusal(). Any other
// refusal throws db::SaveRefused and a database error db::DbError, to the caller.
class Cls_Purchase2 : public DocumentPosting {
public:
    // Writes the receipt's voucher (none for a total not above 0) and links it. True also when no
    // receipt has this id.
    bool Add_ReceiptBookExpVoucher(db::Connection& c, qint64 receiptId);
    // Brings the voucher in line with the receipt as it now stands: rewritten in place (lines
    // anew, header's date, session, unit and remarks, its number kept) while the total is above
    // 0, made when the receipt has none (or its voucher is gone), removed and unlinked when the
    // total is not above 0.
    bool Update_ReceiptBookExpVoucher(db::Connection& c, qint64 receiptId);
    // Deletes the voucher, header and lines, and clears the link. Always true.
    bool Delete_ReceiptBookExpVoucher(db::Connection& c, qint64 receiptId);

    bool AddVoucher(db::Connection& c, qint64 documentId) override {
        return Add_ReceiptBookExpVoucher(c, documentId);
    }
    bool UpdateVoucher(db::Connection& c, qint64 documentId) override {
        return Update_ReceiptBookExpVoucher(c, documentId);
    }
    bool DeleteVoucher(db::Connection& c, qint64 documentId) override {
        return Delete_ReceiptBookExpVoucher(c, documentId);
    }
};

namespace receipt_expenses {

// The expense receipt window's posting.
std::unique_ptr<DocumentPosting> ExpenseReceiptPosting();
// The plain expense window's: it posts no receipt of its own, but keeps the voucher of a receipt
// the posting window posted in step with it (rewritten by an update, removed by a delete).
std::unique_ptr<DocumentPosting> PostedReceiptsInStep();

} // namespace receipt_expenses
