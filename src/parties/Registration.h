#pragma once

namespace parties {

// Registers the windows of the parties side that the menu opens.
void registerWindows();

} // namespace parties
