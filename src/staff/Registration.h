#pragma once

namespace staff {

// Registers the staff windows with the main window's dispatcher.
void registerWindows();

} // namespace staff
