#pragma once

#include "frame/ReportRegistry.h"

namespace bill_grid {

// The hospital charges report (frm_rpt_ChargesReport): the charge lines of the saved discharge
// bills, as totals per charge type or per room, or line by line per charge type or per bill, on
// the hospital's amounts or the panel company's, narrowed by the admission or discharge date,
// patient, doctor, admitting party, charge type, shift, room or room group, panel company or
// panel group, package and status.
frame::ReportSpec ChargesReport();

// The style list's entries.
enum ChargesStyle { ServicesSummarize, ServicesDetail, BillDetail, RoomSummarize };

} // namespace bill_grid
