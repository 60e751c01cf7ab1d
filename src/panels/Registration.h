#pragma once

namespace panels {

// Makes the panel bills subsystem's windows known to the main window's dispatcher.
void registerWindows();

} // namespace panels
