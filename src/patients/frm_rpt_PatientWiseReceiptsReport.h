#pragma once

#include "frame/ReportRegistry.h"
#include "patients/PatientLedgerStatements.h"

namespace patients {

// One patient's history in eight styles: the services bill of the discharged stays, the hospital
// transactions and ledger, the pharmacy ledger, the receipts by type in summary and detail, and
// the medicine bills in summary and detail. Show needs a patient; the other filters narrow only
// the kinds of document that carry them, and an empty result shows the layout without rows.
frame::ReportSpec PatientLedgerReport();
// The filters as the window's controls stand.
LedgerFilters LedgerFiltersOf(const frame::ReportWindow& window);

} // namespace patients
