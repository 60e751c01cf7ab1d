#pragma once

#include <QString>
#include <QStringList>

namespace testsupport {

// The leaks of a sanitizer report (LeakSanitizer's text) that start in the project's own code:
// one text per leak record (direct or indirect) whose allocation, past the sanitizer's allocator
// and the inline code of system headers (compiled into their caller), was made by a file of the
// project (its sources, or what the build generated from them). Leaks that start in a library (Qt,
// the font configuration, the C library) are no failure of ours and are left out.
QStringList ownLeaks(const QString& report);

// How many leak records the report holds in all.
int leakRecords(const QString& report);

// In a sanitizer build: checks the process for leaks now, with the report kept from the
// standard error, and prints the records that start in the project's own code (and how many
// others there were). True when there were none of its own. Without the sanitizer: true.
// A process that checks so ends with _Exit, past LeakSanitizer's own check at exit.
bool checkOwnLeaksNow();

} // namespace testsupport
