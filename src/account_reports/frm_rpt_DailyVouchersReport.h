#pragma once

#include "frame/ReportRegistry.h"

#include "platform/db/Statement.h"

// The daily vouchers: the lines of the vouchers of a day or a period, voucher by voucher in date
// order, narrowed by voucher kind, by typed or posted vouchers, by a group of accounts or one
// account, by session and by unit, in four styles.
namespace account_reports {

frame::ReportSpec DailyVouchersReport();

// "Style A" and "Style B": DailyVoucherLinesSource; "Style C" and "Style D":
// DailyVoucherDocumentLinesSource.
db::Statement DailyVouchersSource(const frame::ReportWindow& window);
// VoucherID, VoucherDate, VoucherNo, AccountNo, AccountTitle, Debit, Credit, DrOrCr, Remarks of
// the lines the filters leave.
db::Statement DailyVoucherLinesSource(const frame::ReportWindow& window);
// The same and SalesVNo, the number of the document behind a cash voucher ("PV-", "PR-", "SV-",
// "SR-" and the inventory document's number, else "RB-" and the counter receipt's, else Null);
// "CP" or "CR" picked from the kinds leaves out the lines on the cash accounts.
db::Statement DailyVoucherDocumentLinesSource(const frame::ReportWindow& window);

} // namespace account_reports
