#pragma once

#include "frame/ReportRegistry.h"

#include "platform/db/Statement.h"

// The account ledger: the balance of one Detail account at the start of a period, then every
// line posted to it in the period in date order, with a running balance (rpt_AccountLedgerA).
namespace account_reports {

frame::ReportSpec AccountLedgerReport();

// The ledger's lines: VoucherID, VoucherDate, VoucherNo, AccountNo, AccountTitle, Opening (0),
// Debit, Credit, DrOrCr, Remarks of the chosen account, in the session and unit chosen and the
// period, by date and voucher.
db::Statement AccountLedgerSource(const frame::ReportWindow& window);

} // namespace account_reports
