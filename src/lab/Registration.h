#pragma once

namespace lab {

// Makes the laboratory's windows known to the main window's dispatcher.
void registerWindows();

} // namespace lab
