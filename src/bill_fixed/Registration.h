#pragma once

namespace bill_fixed {

// Registers the fixed-field discharge bill window with the dispatcher.
void registerWindows();

} // namespace bill_fixed
