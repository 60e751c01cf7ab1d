#pragma once

#include "frame/ReportRegistry.h"

namespace party_reports {

// The parties' summarised ledger: each party's opening, debits and credits over a period, party
// by party or by area and sector, in a summary or an activity form, on the whole party filter
// panel.
frame::ReportSpec PartySummaryLedgerReport();

} // namespace party_reports
