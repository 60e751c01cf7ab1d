#pragma once

namespace utilities {

// Registers the maintenance utilities' windows with the dispatcher.
void registerWindows();

} // namespace utilities
