#pragma once

namespace bill_grid {

// Makes the grid discharge bill window known to the main window's dispatcher.
void registerWindows();

} // namespace bill_grid
