#pragma once

namespace admissions {

// Makes the admissions subsystem's windows known to the main window's dispatcher.
void registerWindows();

} // namespace admissions
