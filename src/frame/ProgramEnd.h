#pragma once

#include <functional>

namespace frame {

// The exit code of a program that ended before it started: no database reached, or one it may
// not use (a script starting it can tell).
inline constexpr int kExitNotStarted = 2;

// Ends the program at once: windows still open are not asked to close. The main window's exit
// and a closing that logs the user out end the program through it, with exit code 0.
void EndProgram(int exitCode = 0);
// True once the program has been ended.
bool ProgramEnded();
// The exit code EndProgram was given.
int ProgramExitCode();
// What ending the program does (tests record it instead); an empty handler restores the
// default, which leaves the event loop.
void SetProgramEndHandler(std::function<void()> handler);
// Forgets that the program was ended (tests).
void ResetProgramEnded();

} // namespace frame
