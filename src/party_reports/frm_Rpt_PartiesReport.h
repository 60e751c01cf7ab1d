#pragma once

#include "frame/ReportRegistry.h"

namespace party_reports {

// The party types with their parties and each party's particulars, narrowed by region, area,
// sector and party type; "Summarize" lists every type, those without a matching party too.
frame::ReportSpec PartiesListReport();

} // namespace party_reports
