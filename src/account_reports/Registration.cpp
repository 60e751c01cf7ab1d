#include "account_reports/Registration.h"

#include "account_reports/frm_rpt_AccountLedgerReport.h"
#include "account_reports/frm_rpt_BalanceSheetReport.h"
#include "account_reports/frm_rpt_ProfitLossReport.h"
#include "account_reports/frm_rpt_TrialBalanceReport.h"

namespace account_reports {

void registerWindows() {
    frame::RegisterReport(AccountLedgerReport());
    frame::RegisterReport(TrialBalanceReport());
    frame::RegisterReport(SelectedTrialBalanceReport());
    frame::RegisterReport(ProfitLossReport());
    frame::RegisterReport(BalanceSheetReport());
}

} // namespace account_reports
