#pragma once

#include "frame/ReportRegistry.h"

namespace treatments {

// The follow-up reports: "Style A" one line per follow-up with its machine, operator, times,
// package figures, the patient's treatment receipts of the period and his sessions done and not
// done; "Style B" one patient's follow-ups with his treatment voucher; "Style C" the number of
// follow-ups per patient.
frame::ReportSpec FollowupReports();

} // namespace treatments
