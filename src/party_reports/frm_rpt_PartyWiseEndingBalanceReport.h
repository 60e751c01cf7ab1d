#pragma once

#include "frame/ReportRegistry.h"

namespace party_reports {

// The parties' current balances: each party's opening, debits, credits and last voucher date
// over a period and a session, on the party filter panel without the cash party.
frame::ReportSpec PartyBalancesReport();

} // namespace party_reports
