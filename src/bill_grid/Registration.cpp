/*
 * Registers the bill window by name and, beside it, the charges report, both in one call.
 */
#include "bill_grid/Registration.h"

#include "bill_grid/frm_HospitalServices.h"
#include "bill_grid/frm_rpt_ChargesReport.h"
#include "frame/ReportRegistry.h"
#include "frame/WindowRegistry.h"

namespace bill_grid {

void registerWindows() {
    // Hands over a factory, not a window: each call of it builds a new one.
    frame::RegisterWindow(QStringLiteral("frm_HospitalServices"),
                          [] { return new frm_HospitalServices(); });
    frame::RegisterReport(ChargesReport());
}

} // namespace bill_grid
