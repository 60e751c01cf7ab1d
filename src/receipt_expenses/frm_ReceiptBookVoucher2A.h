#pragma once

#include "receipts/ReceiptBookForm.h"

class QComboBox;

namespace receipt_expenses {

// The expense receipt window with its posting: money paid out at the counter against an expense
// receipt type, on a doctor's account and optionally for a registered patient, numbered in the
// session's receipt series beside the income receipts and posted as a read-only cash payment
// voucher (Cls_Purchase2). The menu opens it for its key when the setting chooses the posting
// window. The patient journal voucher is the same window with its Dr / Cr list.
class frm_ReceiptBookVoucher2A : public receipts::ReceiptBookForm {
    Q_OBJECT
public:
    explicit frm_ReceiptBookVoucher2A(QWidget* parent = nullptr);

    QComboBox* Cbo_Type = nullptr; // the journal's "Dr" or "Cr"; nullptr in the expense window

protected:
    frm_ReceiptBookVoucher2A(const Variant& variant, QWidget* parent);
    void clearRecord() override;
    void completeSlip(receipts::SlipRequest& request) const override;
    static Variant expenseBook();
};

// The patient journal voucher: a debit ("Dr") or credit ("Cr") adjustment of a patient's
// receipt-book account, numbered in its own series per session and posted nowhere.
class frm_ReceiptBookVoucher3 : public frm_ReceiptBookVoucher2A {
    Q_OBJECT
public:
    explicit frm_ReceiptBookVoucher3(QWidget* parent = nullptr);

private:
    static Variant journalBook();
};

} // namespace receipt_expenses
