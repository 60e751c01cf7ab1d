#pragma once

namespace testsupport {

// How CTest runs a test program. Starting a program costs more than most of its cases (loading
// Qt, the window system's set-up), so CTest starts each program once per run:
//
//   test_x --medivane-run=DIR [--medivane-shard=I/N] [--medivane-times=FILE] [--medivane-run-id=F]
//     runs every case (or the I-th of N shares) in one child process, and leaves for each
//     case one file in DIR/run-<id> (the CTest run's own folder: <id> is what the file F holds,
//     the template's run id by default, see beginCTestRun) named after it: <case>.passed, .failed,
//     .skipped or .crashed, holding what the case wrote. A case that crashes or outlives its time
//     ends the child; the next child goes on with the cases after it. At the end it names each case
//     that failed or crashed, with the end of what it wrote, and fails (exit code 1) when there is
//     one, or when the cases leaked memory; 2 when it cannot run. The N shares take about equal
//     time by the seconds FILE gives each case
//     ("<seconds> <case>" a line), where there is such a file; else each is every N-th case from
//     the I-th. The run writes each case's seconds, in that form, to DIR/times-IofN.txt.
//     With MEDIVANE_SHUFFLE_SEED set (1 to 99999) the cases run shuffled by that seed, which the
//     run prints: the same seed gives the same order again.
//   test_x --medivane-run=DIR --medivane-case=Suite.Case [--medivane-run-id=F]
//     the same for that one case alone (the case's own test when its program's run is not part
//     of the CTest run: `ctest -R Suite.Case`).
//   test_x --medivane-list
//     prints the full name of every case, one a line.
//
// Each case is then its own CTest test under its own name, which reports the file of its case
// (cmake/test-case.sh), after its program's run, or runs the case itself when that run is not
// part of the CTest run. Started without these options, the program is a plain GoogleTest
// program.
//
// Returns the program's exit code, or -1 when the arguments name neither role.
int runCTestRole(int argc, char** argv);

// Starts a CTest run of the tests (the template's test, the first of each): its results go into a
// folder of a new id, so that a case's test never reports a result of an earlier run.
void beginCTestRun();

// Runs the selected cases under a QApplication named as the program ("Hospital").
int runTests(int argc, char** argv);

} // namespace testsupport
