#pragma once

#include "frame/ReportRegistry.h"

namespace party_reports {

// The parties' bills line by line: every line of the purchases, purchase returns, sales, sales
// returns and pending sales (never a stock voucher) with its party, document and product.
frame::ReportSpec PartyBillsDetailReport();

} // namespace party_reports
