#pragma once

#include "frame/ReportRegistry.h"

#include "platform/db/Statement.h"

#include <QDate>
#include <QVariantList>
#include <QVector>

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

// The twelve months of `year` as the rows of a derived table, January first: MonthNo (1 to 12)
// and MonthName ("Feb-2024").
db::Statement MonthsOfYear(int year);
// A few accounts whose sums are read by account, and the sessions their months are kept in.
struct YearSumsScope {
    QVariantList sessions;
    QVariantList accounts;
};
// The ledger's lines dated in `year` (of every session and unit), summed by account and month as
// the ledger's maintained totals hold them: AccountNo, MonthNo (1 to 12) and Amount, the sum of
// `value` ("Amount" debit less credit, "Debit" or "Credit"), 0 for none; with a scope, those of
// its accounts alone.
db::Statement MonthlySumsOfYear(int year, const QString& value,
                                const YearSumsScope* scope = nullptr);
// The same amounts before they are summed, for a statement that sums them by something else
// than the account: AccountNo, MonthNo and Amount in whole ten-thousandths (divide the sum by
// 10000), a row of the totals or of what is queued for them, several for one account and month.
db::Statement MonthlyAmountsOfYear(int year, const QString& value,
                                   const YearSumsScope* scope = nullptr);

// Style C read in two pieces: the first `firstAccounts` accounts by title (and any that share the
// last one's title), their sums read by account, then every other account, so that the first page
// shows before the whole year is summed and sorted. Empty for another style, or when the first
// piece would hold every account.
QVector<db::Statement> CalendarYearPieces(const frame::ReportWindow& window,
                                          qsizetype firstAccounts = 32);

} // namespace account_reports
