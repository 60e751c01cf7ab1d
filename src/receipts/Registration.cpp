/*
 * Pairs each receipt book's window name with a factory, so that the window registry can build the
 * window from its name; each factory call creates a new window without a parent.
 */
#include "receipts/Registration.h"

#include "frame/WindowRegistry.h"
#include "receipts/ReceiptBookForm.h"
#include "receipts/frm_ReceiptBookVoucher.h"

namespace receipts {

void registerWindows() {
    frame::RegisterWindow(QStringLiteral("frm_ReceiptBookVoucher"),
                          [] { return new frm_ReceiptBookVoucher(); });
    frame::RegisterWindow(QStringLiteral("frm_ReceiptBookVoucherA"),
                          [] { return new frm_ReceiptBookVoucherA(); });
    frame::RegisterWindow(QStringLiteral("frm_ReceiptBookVoucherB"),
                          [] { return new frm_ReceiptBookVoucherB(); });
}

} // namespace receipts
