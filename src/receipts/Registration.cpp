#include "receipts/Registration.h"

#include "frame/WindowRegistry.h"
#include "receipts/ReceiptBookForm.h"

namespace receipts {

void registerWindows() {
    frame::RegisterWindow(QStringLiteral("frm_ReceiptBookVoucherA"), [] { return new frm_ReceiptBookVoucherA(); });
    frame::RegisterWindow(QStringLiteral("frm_ReceiptBookVoucherB"), [] { return new frm_ReceiptBookVoucherB(); });
}

} // namespace receipts
