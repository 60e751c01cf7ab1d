#pragma once

#include "frame/ReportRegistry.h"

#include "platform/db/Statement.h"

#include <QDate>

#include <functional>

// The account-wise monthly comparison: the ledger's movements month by month, narrowed by a
// group and one of its Detail accounts, in six styles.
namespace account_reports {

frame::ReportSpec AccountComparisonReport();

// The statement of the style the window shows, from its filters as they stand:
//   "Style A" AccountNo (786), AccountTitle, MonthNo, MonthName, Amount (debit less credit);
//   "Style B" the same with DrorCr ("Debit", "Credit") before Amount;
//   "Style C" the twelve months of From's year for every Detail account, 0 for a quiet month;
//   "Style D" AccountNo (786), AccountTitle, MonthNo (786), MonthName ("Value" / "Sum Up
//             Value"), DrorCr, Amount over the period;
//   "Style E" AccountNo (or ParentAccount), AccountTitle, mymonthNo, mymonthName, myAmount;
//   "Style F" ABC (786), AccountTitle, mymonthNo, mymonthName, myAmount.
// Months are keyed by year and month (year x 100 + month) and named in English with their year.
db::Statement MonthlyComparisonSource(const frame::ReportWindow& window);

// The English month names, January first; the texts of a month never depend on the server.
QString MonthFullName(int month);
QString MonthAbbreviation(int month);

// The twelve months of `year` as branches joined by UNION ALL, January first: `branch` adds the
// SELECT of one month, given its number, its first and last day and its name ("Feb-2024").
using MonthBranch = std::function<void(db::Statement&, int month, const QDate& first, const QDate& last,
                                       const QString& name)>;
void AddMonthBranches(db::Statement& s, int year, const MonthBranch& branch);

} // namespace account_reports
