#pragma once

#include "vouchers_cash/AccountVoucherWindow.h"

namespace vouchers {

// The bank journal voucher: a journal of the "BJ-" series that names its business unit.
VoucherKind BankJournalKind();

class frm_JournalVoucherBank : public AccountVoucherWindow {
    Q_OBJECT
public:
    explicit frm_JournalVoucherBank(QWidget* parent = nullptr) : AccountVoucherWindow(BankJournalKind(), parent) {}
};

} // namespace vouchers
