/*
 * Calls one factory function per report and passes each result straight to the frame's registry,
 * keeping no state of its own.
 */
#include "account_reports/Registration.h"

#include "account_reports/frm_rpt_AccountLedgerReport.h"
#include "account_reports/frm_rpt_BalanceSheetReport.h"
#include "account_reports/frm_rpt_DailySummaryReport.h"
#include "account_reports/frm_rpt_DailyTransactionsReport.h"
#include "account_reports/frm_rpt_DailyVouchersReport.h"
#include "account_reports/frm_rpt_DayBookReport.h"
#include "account_reports/frm_rpt_ProfitLossReport.h"
#include "account_reports/frm_rpt_TrialBalanceReport.h"

namespace account_reports {

void registerWindows() {
    frame::RegisterReport(AccountLedgerReport());
    frame::RegisterReport(TrialBalanceReport());
    // No include is named after this report, nor after CashInHandLedgerReport or
    // VouchersSummaryReport below: the eight report headers declare all ten factories between
    // them, so dropping one can break more than its namesake.
    frame::RegisterReport(SelectedTrialBalanceReport());
    frame::RegisterReport(ProfitLossReport());
    frame::RegisterReport(BalanceSheetReport());
    frame::RegisterReport(DayBookReport());
    frame::RegisterReport(DailyTransactionsReport());
    frame::RegisterReport(CashInHandLedgerReport());
    frame::RegisterReport(DailyVouchersReport());
    frame::RegisterReport(VouchersSummaryReport());
}

} // namespace account_reports
