#include "bill_grid/Registration.h"

#include "bill_grid/frm_rpt_ChargesReport.h"
#include "frame/ReportRegistry.h"

namespace bill_grid {

void registerWindows() { frame::RegisterReport(ChargesReport()); }

} // namespace bill_grid
