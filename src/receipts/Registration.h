#pragma once

namespace receipts {

// Registers the receipt book windows with the window registry.
void registerWindows();

} // namespace receipts
