#pragma once

// For a case whose database holds tables of its own instead of the program's. Header only: the
// shared test library itself stays below the ledger.
#include "ledger/Registration.h"
#include "platform/db/Transaction.h"

namespace testsupport {

// The program's commit steps work on the program's tables (on SQLite the ledger's fold reads
// its queue at every commit): a case on tables of its own leaves them out until it ends. The
// next case starts with the program's composition again.
inline void leaveOutTheProgramsCommitSteps() {
    db::registerCommitStep(ledger::totalsFoldStepName(), [](db::Connection&) {});
}

} // namespace testsupport
