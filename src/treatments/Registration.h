#pragma once

namespace treatments {

// Makes the treatments subsystem's windows known to the main window's dispatcher.
void registerWindows();

} // namespace treatments
