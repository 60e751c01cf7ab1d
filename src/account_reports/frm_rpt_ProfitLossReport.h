#pragma once

#include "frame/ReportRegistry.h"

#include "platform/db/RecordSet.h"

// The profit and loss statement: the Detail revenue, expense and adjust accounts with their
// opening, the period's credits and debits and their parent, in three styles; the third adds the
// asset and liability accounts that carry an opening.
namespace account_reports {

frame::ReportSpec ProfitLossReport();

// "Style A": the accounts whose balance (with "Include Opening Balance") or whose period
// movements (without it) are not 0: AccountNo, AccountTitle, OpeningBalance, VoucherCredit,
// VouchersDebit, AccountType, ParentAccount, ParentAccountTitle.
db::RecordSet ProfitLossNonZeroRows(const frame::ReportWindow& window);
// "Style B": every such account: AccountNo, AccountTitle, OpeningBalance, VoucherCredit,
// VouchersDebit, ParentAccount, ParentAccountTitle, AccountType.
db::RecordSet ProfitLossAllAccountsRows(const frame::ReportWindow& window);
// "Style C": the rows of "Style B" and the asset and liability accounts whose opening is not 0,
// with their opening and their credits and debits.
db::RecordSet ProfitLossWithBalanceSheetRows(const frame::ReportWindow& window);

} // namespace account_reports
