#pragma once

namespace account_reports {

// Makes the account books and statements known to the main window's dispatcher.
void registerWindows();

} // namespace account_reports
