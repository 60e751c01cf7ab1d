/*
 * Registers the database's rules first, then the windows, for one caller.
 */
#include "Composition.h"

#include "ProgramWindows.h"

namespace hospital {

void composeProgram() {
    registerDatabaseRules();
    registerProgramWindows();
}

} // namespace hospital
