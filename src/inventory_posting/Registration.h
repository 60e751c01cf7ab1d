#pragma once

namespace inventory_posting {

// Registers the inventory document windows with the window registry.
void registerWindows();

} // namespace inventory_posting
