#pragma once

#include "frame/ReportRegistry.h"

#include "platform/db/Statement.h"

// The vouchers summary: the ledger of a period totalled by kind of voucher, sixteen fixed lines
// on the balances list.
namespace account_reports {

frame::ReportSpec VouchersSummaryReport();

// Sixteen rows in their fixed order, one per kind: AccountNo (the kind's line number),
// AccountTitle (its title), Opening 0, Credit and Debit (the sum of the kind's side, Null when
// no line matches; 0 on the other side).
db::Statement VouchersSummarySource(const frame::ReportWindow& window);

} // namespace account_reports
