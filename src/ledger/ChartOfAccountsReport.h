#pragma once

#include "platform/report/PrintRoutine.h"

namespace ledger {

// The chart of accounts printout: every account, discontinued and system accounts included, in
// account-number order, on the rpt_ChartOfAccounts layout with the company name and the
// letter-head footer. The chart window shows it in a new viewer window, the report window in its
// own viewer.
report::PrintJob ChartOfAccountsJob();

} // namespace ledger
