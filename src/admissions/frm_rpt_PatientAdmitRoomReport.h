#pragma once

#include "admissions/AdmissionReportSources.h"
#include "frame/ReportRegistry.h"

namespace admissions {

// The admission and discharge report window: two admission lists, the bill calculator in two
// layouts, four discharge lists, the hospital activity of a day and the pharmacy balances of
// the admitted patients, over a status, a style, a period and optional filters.
frame::ReportSpec AdmissionReport();
// The filters as the window's controls hold them.
AdmissionReportFilter AdmissionReportFilterOf(const frame::ReportWindow& window);

} // namespace admissions
