#pragma once

#include "frame/ReportRegistry.h"

namespace party_reports {

// The sector-wise summary and detail: the parties of the current session whose closing balance
// is not 0, with their region, area and sector.
frame::ReportSpec SectorSummaryReport();

} // namespace party_reports
