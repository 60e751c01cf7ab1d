#pragma once

#include <functional>

// The program's start: loads the splash window, binds the login component to the main window,
// connects and shows the login window. The event loop then runs on; after a successful login
// the login component shows the main window, whose first activation completes the start.
void Main();

namespace frame {

// Ends the program at once: windows still open are not asked to close.
void EndProgram();
// True once the program has been ended.
bool ProgramEnded();
// What ending the program does (tests record it instead); an empty handler restores the
// default, which leaves the event loop.
void SetProgramEndHandler(std::function<void()> handler);
// Forgets that the program was ended (tests).
void ResetProgramEnded();

// Deletes the main and splash windows that Main made (after the event loop has ended).
void CloseProgramWindows();

} // namespace frame
