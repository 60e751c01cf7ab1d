#pragma once

#include "vouchers_cash/AccountVoucherWindow.h"

namespace vouchers {

// The bank payment and bank receipt vouchers: the typed lines with their patients, and counter
// lines on the voucher's bank account.
VoucherKind BankPaymentKind();
VoucherKind BankReceiptKind();

class frm_BankPaymentVoucher : public AccountVoucherWindow {
    Q_OBJECT
public:
    explicit frm_BankPaymentVoucher(QWidget* parent = nullptr) : AccountVoucherWindow(BankPaymentKind(), parent) {}
};

class frm_BankReceiptVoucher : public AccountVoucherWindow {
    Q_OBJECT
public:
    explicit frm_BankReceiptVoucher(QWidget* parent = nullptr) : AccountVoucherWindow(BankReceiptKind(), parent) {}
};

} // namespace vouchers
