#pragma once

#include "frame/ReportRegistry.h"

namespace inventory_reports {

// The sales (or, ticked, the purchase) documents of a period as the ledger sees them: the cash
// part per party and day, and in two subreports what their posting debits and credits.
frame::ReportSpec PurchasesSalesSummaryReport();

// The three statements, for the mode the window shows.
db::Statement CashStatement(const frame::ReportWindow& w);
db::Statement IncomeExpenseStatement(const frame::ReportWindow& w);
db::Statement PartyCreditStatement(const frame::ReportWindow& w);

} // namespace inventory_reports
