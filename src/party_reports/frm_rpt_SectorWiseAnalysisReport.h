#pragma once

#include "frame/ReportRegistry.h"

namespace party_reports {

// The sector-wise monthly comparison: the twelve months of From's year, the parties' ledger
// movement per sector or per party, as debit less credit, debits or credits.
frame::ReportSpec SectorMonthlyComparisonReport();

} // namespace party_reports
