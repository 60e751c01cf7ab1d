#pragma once

namespace vouchers {

// Registers the cash voucher windows with the window registry.
void registerCashWindows();

} // namespace vouchers
