#include "frame/ProgramEnd.h"

#include <QCoreApplication>

namespace frame {

namespace {
bool gEnded = false;
std::function<void()>& endHandler() {
    static std::function<void()> h;
    return h;
}
} // namespace

void EndProgram() {
    gEnded = true;
    if (endHandler())
        endHandler()();
    else
        QCoreApplication::exit(0);
}

bool ProgramEnded() {
    return gEnded;
}

void SetProgramEndHandler(std::function<void()> handler) {
    endHandler() = std::move(handler);
}

void ResetProgramEnded() {
    gEnded = false;
}

} // namespace frame
