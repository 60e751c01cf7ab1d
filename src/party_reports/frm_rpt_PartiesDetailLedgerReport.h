#pragma once

#include "frame/ReportRegistry.h"

#include "platform/db/Statement.h"

namespace party_reports {

// The detail ledger of the parties the region, area and sector filters, a single party and a
// balance option keep (every party, those whose balance at the end of the period is not 0, or
// those whose balance there is 0); or, with "Show Un Paid Bills", their unpaid documents with
// each account's balance over the session.
frame::ReportSpec PartiesDetailLedgerReport();

// The SELECT of the ledger accounts (a column AccountNo) of the parties that qualify, judged on
// their balance at the end of the period over every business unit and every kind of voucher.
db::Statement QualifyingPartyAccountsSql(const frame::ReportWindow& window);

} // namespace party_reports
