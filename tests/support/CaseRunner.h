#pragma once

namespace testsupport {

// How CTest runs a test program. Starting a program costs more than most of its cases (loading
// Qt, the window system's set-up), so CTest starts each program once per run:
//
//   test_x --medivane-run=DIR [--medivane-shard=I/N] [--medivane-times=FILE]
//     runs every case (or the I-th of N shares) in one child process, and leaves for each
//     case one file in DIR named after it: <case>.passed, .failed, .skipped or .crashed, holding
//     what the case wrote. A case that crashes or outlives its time ends the child; the next
//     child goes on with the cases after it. The run itself fails only when it cannot run.
//     The N shares take about equal time by the seconds FILE gives each case ("<seconds> <case>"
//     a line), where there is such a file; else each is every N-th case from the I-th. The run
//     writes each case's seconds, in that form, to DIR/times-IofN.txt.
//   test_x --medivane-list
//     prints the full name of every case, one a line.
//
// Each case is then its own CTest test under its own name, which reports the file of its case
// (cmake/test-case.sh). Started without these options, the program is a plain GoogleTest
// program.
//
// Returns the program's exit code, or -1 when the arguments name neither role.
int runCTestRole(int argc, char** argv);

// Runs the selected cases under a QApplication named as the program ("Hospital").
int runTests(int argc, char** argv);

} // namespace testsupport
