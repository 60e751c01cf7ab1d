#pragma once

namespace setup {

// Makes the configuration and organisation windows known to the main window's dispatcher.
void registerWindows();

} // namespace setup
