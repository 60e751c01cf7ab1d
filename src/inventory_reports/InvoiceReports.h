#pragma once

#include "frame/ReportRegistry.h"

namespace inventory_reports {

// The recovery options of the invoice reports: every document, those with an unpaid balance,
// those paid in full.
QList<frame::ReportSpec::Filter> RecoveryOptions();
// The condition of the option chosen on the document's own unpaid balance (before any sign).
void addRecoveryCondition(db::Statement& s, const frame::ReportWindow& w);

// The invoice-wise sales summary: sales, returns or both as net sales, invoice by invoice or as
// one row of totals.
frame::ReportSpec SalesSummaryReport();
// The invoice-wise purchase summary: purchases or purchase returns invoice by invoice.
frame::ReportSpec PurchaseSummaryReport();
// Every line of the inventory documents of a period with its document's header.
frame::ReportSpec InvoiceWiseDetailReport();

} // namespace inventory_reports
