#pragma once

// The program's start: loads the splash window, binds the login component to the main window,
// connects and shows the login window. The event loop then runs on; after a successful login
// the login component shows the main window, whose first activation completes the start.
void Main();

namespace shell {

// Deletes the main and splash windows that Main made (after the event loop has ended).
void CloseProgramWindows();

} // namespace shell
