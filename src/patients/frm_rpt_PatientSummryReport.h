#pragma once

#include "frame/ReportRegistry.h"

namespace patients {

// The patients whose balance is not zero, with their opening, debits and credits: either the
// OPD receipt-book documents of each patient or every patient's current balance, narrowed by
// panel group and panel company. The session, business unit and dates enter only the criteria
// text: a current balance has no period.
frame::ReportSpec PatientBalancesReport();

} // namespace patients
