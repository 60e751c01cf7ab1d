#pragma once

#include "frame/ReportRegistry.h"

#include "platform/db/RecordSet.h"

// The trial balances: every Detail account of the chart, or those directly under one group,
// with its opening, the period's credits and debits and its closing balance (rpt_BalancesList).
namespace account_reports {

frame::ReportSpec TrialBalanceReport();
frame::ReportSpec SelectedTrialBalanceReport();

// The trial balance's rows: AccountNo, AccountTitle, OpeningBalance, VoucherCredit,
// VouchersDebit of every Detail account, in the session, unit and period chosen, with the
// opening when "Include Opening Balance" is ticked, those whose closing balance is 0 only with
// "Show All Accounts", by title with "ORDER BY TITLE", else by number; read through the ledger's
// own totals function.
db::RecordSet TrialBalanceRows(const frame::ReportWindow& window);
// The same for the Detail accounts directly under the group chosen, always by title.
db::RecordSet SelectedTrialBalanceRows(const frame::ReportWindow& window);

} // namespace account_reports
