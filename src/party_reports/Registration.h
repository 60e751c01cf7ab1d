#pragma once

namespace party_reports {

// Registers the party report windows with the window registry.
void registerWindows();

} // namespace party_reports
