#include "account_reports/Registration.h"

#include "account_reports/frm_rpt_AccountLedgerReport.h"

namespace account_reports {

void registerWindows() { frame::RegisterReport(AccountLedgerReport()); }

} // namespace account_reports
