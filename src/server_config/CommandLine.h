#pragma once

#include <QStringList>

#include <cstdio>

namespace server_config {

// The wizard without a person at the screen: the page values come as options (see --help), the
// administrator's first password may come on standard input, and what the wizard would show in
// message boxes goes to `out` (notices, the closing message) and `err` (problems). Returns the
// exit status: 0 done (or nothing to do), 1 a step failed, 2 the options or entries are wrong.
int runCommandLine(const QStringList& arguments, FILE* in = stdin, FILE* out = stdout,
                   FILE* err = stderr);

// True when the program's arguments ask for the command-line form instead of the window.
bool wantsCommandLine(int argc, char** argv);

} // namespace server_config
