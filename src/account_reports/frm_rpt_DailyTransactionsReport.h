#pragma once

#include "frame/ReportRegistry.h"

#include "platform/db/Statement.h"

// The books of a period's movements after the cash in hand at its start: the daily transactions
// book (every line off the cash accounts) and the cash in hand ledger (every movement of cash).
namespace account_reports {

frame::ReportSpec DailyTransactionsReport();
frame::ReportSpec CashInHandLedgerReport();

// The cash vouchers' contra lines as stored, then the other vouchers' lines off the cash
// accounts exchanged: VoucherID, VoucherDate, VoucherNo, AccountNo, AccountTitle, Debit, Credit,
// DrOrCr, Remarks. A cash line is never listed.
db::Statement DailyTransactionsSource(const frame::ReportWindow& window);
// The cash vouchers' contra lines as stored, then the other vouchers' cash lines exchanged, so
// that Credit is cash received and Debit cash paid: VoucherID, VoucherDate, VoucherNo, AccountNo,
// AccountTitle, Opening (0), Credit, Debit, DrOrCr, Remarks.
db::Statement CashInHandLedgerSource(const frame::ReportWindow& window);

} // namespace account_reports
