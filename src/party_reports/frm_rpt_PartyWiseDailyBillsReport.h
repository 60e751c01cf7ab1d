#pragma once

#include "frame/ReportRegistry.h"

namespace party_reports {

// The parties' bills of a period: one row per bill with its amounts, or with "Show Detail" one
// row per product of each bill with its summed quantity and its lines' plain average rate.
frame::ReportSpec PartyBillsSummaryReport();

} // namespace party_reports
