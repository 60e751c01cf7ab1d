#pragma once

#include "frame/ReportRegistry.h"

namespace treatments {

// The treatment package balances: per patient with a treatment voucher in the period, the
// packages of the period against his treatment receipts of the period, one line per treatment
// voucher of his (the totals repeat on each); the patients still owing, or every one.
frame::ReportSpec TreatmentBalancesReport();

} // namespace treatments
