#pragma once

#include <functional>

namespace frame {

// Ends the program at once: windows still open are not asked to close. The main window's exit
// and a closing that logs the user out end the program through it.
void EndProgram();
// True once the program has been ended.
bool ProgramEnded();
// What ending the program does (tests record it instead); an empty handler restores the
// default, which leaves the event loop.
void SetProgramEndHandler(std::function<void()> handler);
// Forgets that the program was ended (tests).
void ResetProgramEnded();

} // namespace frame
