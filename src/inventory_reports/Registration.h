#pragma once

namespace inventory_reports {

// Registers the inventory report windows with the window registry.
void registerWindows();

} // namespace inventory_reports
