#pragma once

#include "receipts/ReceiptBookForm.h"

namespace receipt_expenses {

// The plain expense receipt window, which the menu opens for its key unless the setting chooses
// the posting window: date, session, number, shift, doctor, patient, amount and remarks of the
// same expense receipts. It posts none of its own; a receipt the posting window posted keeps its
// voucher in step (rewritten by an update, removed by a delete).
class frm_ReceiptBookVoucher2 : public receipts::ReceiptBookForm {
    Q_OBJECT
public:
    explicit frm_ReceiptBookVoucher2(QWidget* parent = nullptr);

private:
    static Variant plainExpenseBook();
};

} // namespace receipt_expenses
