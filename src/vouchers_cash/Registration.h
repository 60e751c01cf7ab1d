#pragma once

namespace vouchers {

// Registers the cash and journal voucher windows with the window registry.
void registerCashWindows();

} // namespace vouchers
