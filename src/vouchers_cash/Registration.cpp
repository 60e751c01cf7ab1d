/*
 * Links each voucher window's class name, the same text its kind carries in VoucherKind::window,
 * to a factory that makes a new parentless window at each call.
 */
#include "vouchers_cash/Registration.h"

#include "frame/WindowRegistry.h"
#include "vouchers_cash/AccountVoucherWindow.h"

namespace vouchers {

void registerCashWindows() {
    frame::RegisterWindow(QStringLiteral("frm_CashPaymentVoucher"),
                          [] { return new frm_CashPaymentVoucher(); });
    frame::RegisterWindow(QStringLiteral("frm_CashReceiptVoucher"),
                          [] { return new frm_CashReceiptVoucher(); });
    frame::RegisterWindow(QStringLiteral("frm_JournalVoucher"),
                          [] { return new frm_JournalVoucher(); });
}

} // namespace vouchers
