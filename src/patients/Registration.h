#pragma once

namespace patients {

// Makes the patients subsystem's windows known to the main window's dispatcher.
void registerWindows();

} // namespace patients
