/*
 * Hands the window registry a name and a factory for three bank voucher windows. Each factory call
 * builds a new window with no parent, and the name repeats the class it creates.
 */
#include "vouchers_bank/Registration.h"

#include "frame/WindowRegistry.h"
#include "vouchers_bank/BankVoucherWindows.h"
#include "vouchers_bank/frm_JournalVoucherBank.h"

namespace vouchers {

void registerBankWindows() {
    frame::RegisterWindow(QStringLiteral("frm_BankPaymentVoucher"),
                          [] { return new frm_BankPaymentVoucher(); });
    frame::RegisterWindow(QStringLiteral("frm_BankReceiptVoucher"),
                          [] { return new frm_BankReceiptVoucher(); });
    frame::RegisterWindow(QStringLiteral("frm_JournalVoucherBank"),
                          [] { return new frm_JournalVoucherBank(); });
}

} // namespace vouchers
