#pragma once

namespace services {

// Makes the charges, packages and stay services windows known to the main window's dispatcher.
void registerWindows();

} // namespace services
