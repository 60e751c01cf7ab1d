#pragma once

#include <QString>

// The program's start: loads the splash window, binds the login component to the main window,
// connects and shows the login window. The event loop then runs on; after a successful login
// the login component shows the main window, whose first activation completes the start.
void Main();

namespace shell {

// Deletes the main and splash windows that Main made (after the event loop has ended).
void CloseProgramWindows();

// The cause of a failed connection and the way on, as it follows the message that the
// connection could not be made (blank-line separated); nothing when none is known.
QString withCause(const QString& cause);

} // namespace shell
