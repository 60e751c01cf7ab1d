#pragma once

namespace vouchers {

// Registers the bank voucher windows with the window registry.
void registerBankWindows();

} // namespace vouchers
