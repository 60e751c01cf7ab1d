#pragma once

#include "frame/ReportRegistry.h"

#include "platform/db/RecordSet.h"

#include <QList>

// The balance sheet: "Style A" in three subreports (assets; liabilities with equity and
// capital; the profit and loss accounts by business unit), "Style F" in one list that ends with
// the current (profit) / loss filed under the equity account.
namespace account_reports {

frame::ReportSpec BalanceSheetReport();

// The profit and loss accounts (revenues, expenses, adjustments) by business unit: AccountNo,
// AccountTitle, Debit, Credit, BusinessUnitID, BusinessUnitTitle, AccountType. Each account's
// opening (debit positive, in Debit) stands once: under the unit chosen, or with none chosen in
// a row of its own, BusinessUnitID 0, "Opening Balance"; the period's movements under their unit.
db::RecordSet BalanceSheetProfitLossRows(const frame::ReportWindow& window);
// The asset accounts; the liability, equity and capital accounts: AccountNo, AccountTitle,
// OpeningBalance, VoucherCredit, VouchersDebit, AccountType, ParentAccount, ParentAccountTitle,
// by title, every unit.
db::RecordSet BalanceSheetAssetsRows(const frame::ReportWindow& window);
db::RecordSet BalanceSheetLiabilitiesRows(const frame::ReportWindow& window);
// The three lists above in that order, the period's balances read once for the three.
QList<db::RecordSet> BalanceSheetSubreportRows(const frame::ReportWindow& window);
// The assets, the liabilities, the equity and capital accounts and the current result row:
// AccountNo, AccountTitle, OpeningBalance, VoucherCredit, VouchersDebit, ParentAccount,
// ParentAccountTitle, AccountType.
db::RecordSet BalanceSheetWithResultRows(const frame::ReportWindow& window);
// The one row 290099 "Current (Profit) / Loss" (type "LIABILITIES", under gEquityAccount) with
// the sums of the profit and loss accounts.
db::RecordSet CurrentResultRow(const frame::ReportWindow& window);

} // namespace account_reports
