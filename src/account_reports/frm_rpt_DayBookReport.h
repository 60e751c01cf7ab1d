#pragma once

#include "frame/ReportRegistry.h"

#include "platform/db/Statement.h"

// The cash book: the contra lines of the cash vouchers of a period, for one business unit or for
// all, after the cash in hand at its start; with "Include All Vouchers" (the day book) the other
// vouchers' lines too. Four styles; "Style B" and "Style D" split the receipts and the payments
// into two subreports.
namespace account_reports {

frame::ReportSpec DayBookReport();

// The main rows of every style: CashBookLinesSource for "Style A" and "Style B",
// CashBookWithDocumentsSource for "Style C" and "Style D".
db::Statement CashBookSource(const frame::ReportWindow& window);
// The cash vouchers' contra lines, sides as stored, then (all vouchers) the typed other vouchers'
// lines exchanged: VoucherID, VoucherDate, VoucherNo, AccountNo, AccountTitle, Debit, Credit,
// DrOrCr, Remarks in "Style A", Credit before Debit in the others.
db::Statement CashBookLinesSource(const frame::ReportWindow& window);
// "Style B" receipts: the cash vouchers' "Cr" contra lines and (all vouchers) the typed other
// vouchers' debits exchanged; detailed, or one row per account with "Show  Summraize".
db::Statement CashBookIncomeSource(const frame::ReportWindow& window);
// "Style B" payments: the cash vouchers' "Dr" contra lines and (all vouchers) the other
// vouchers' credits, exchanged: detailed, their cash lines; summarised, the typed ones' lines.
db::Statement CashBookExpenseSource(const frame::ReportWindow& window);
// "Style C" and "Style D": the typed cash vouchers' contra lines, (all vouchers) every other
// voucher's lines exchanged, and the inventory cash vouchers' contra lines with the document's
// number in SalesVNo.
db::Statement CashBookWithDocumentsSource(const frame::ReportWindow& window);
// "Style D" receipts: the typed cash vouchers' "Cr" contra lines, (all vouchers) the other
// vouchers' cash debits exchanged, and one "MMC-CR" row per day and account for the inventory
// cash receipts.
db::Statement CashBookIncomeWithDailySalesSource(const frame::ReportWindow& window);
// "Style D" payments: the typed cash vouchers' "Dr" contra lines, (all vouchers) the other
// vouchers' cash credits exchanged, and the inventory cash payments numbered "CP-12,PV-34".
db::Statement CashBookExpenseWithDocumentsSource(const frame::ReportWindow& window);

} // namespace account_reports
