/*
 * Notes that the program was ended, and with which code, before handing the ending to an installed
 * handler or, without one, to QCoreApplication::exit, so that a handler already finds both values
 * set.
 */
#include "frame/ProgramEnd.h"

#include <QCoreApplication>

namespace frame {

namespace {
bool gEnded = false;
int gExitCode = 0;
std::function<void()>& endHandler() {
    static std::function<void()> h;
    return h;
}
} // namespace

void EndProgram(int exitCode) {
    gEnded = true;
    gExitCode = exitCode;
    if (endHandler())
        endHandler()();
    else
        QCoreApplication::exit(exitCode);
}

bool ProgramEnded() {
    return gEnded;
}

int ProgramExitCode() {
    return gExitCode;
}

void SetProgramEndHandler(std::function<void()> handler) {
    endHandler() = std::move(handler);
}

void ResetProgramEnded() {
    gEnded = false;
    gExitCode = 0;
}

} // namespace frame
