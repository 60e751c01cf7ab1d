#pragma once

#include "receipts/ReceiptBookForm.h"

namespace receipt_expenses {

// The expense receipt window with its posting: money paid out at the counter against an expense
// receipt type, on a doctor's account and optionally for a registered patient, numbered in the
// session's receipt series beside the income receipts and posted as a read-only cash payment
// voucher (Cls_Purchase2). The menu opens it for its key when the setting chooses the posting
// window.
class frm_ReceiptBookVoucher2A : public receipts::ReceiptBookForm {
    Q_OBJECT
public:
    explicit frm_ReceiptBookVoucher2A(QWidget* parent = nullptr);

private:
    static Variant expenseBook();
};

} // namespace receipt_expenses
