#pragma once

#include "frame/ReportRegistry.h"

namespace party_reports {

// The ledger of one party's account over a period: "Style A" the running ledger of every line
// posted to it under the balance brought forward, "Style B" the party's detail ledger with its
// documents' product lines and its cash, bank and journal voucher lines.
frame::ReportSpec PartyWiseLedgerReport();

} // namespace party_reports
