#pragma once

#include "frame/ReportRegistry.h"

namespace party_reports {

// The geography parties are filed under: the regions with their areas, or the sectors with
// their areas and regions.
frame::ReportSpec GeographyListReport();

} // namespace party_reports
