#pragma once

#include "frame/ReportRegistry.h"
#include "receipts/ReceiptBookReportSql.h"

namespace receipt_expenses {

// The receipt-book vouchers report: income and expense receipts and patient journal vouchers
// narrowed by period, patient kind, region, doctor, receipt type, shift, patient, business unit,
// panel, X-ray operator, film size and letter, shown in ten styles in the embedded viewer; an
// empty result shows the layout without rows.
frame::ReportSpec ReceiptBookVouchersReport();
// The patient number typed in the receipt reports' number box, read as its leading number (0
// without one); none while the box is blank.
std::optional<qint64> TypedPatientNumber(const frame::ReportWindow& window);
// The filters as the window's controls stand.
receipts::ReceiptBookFilters ReceiptBookFiltersOf(const frame::ReportWindow& window);

} // namespace receipt_expenses
