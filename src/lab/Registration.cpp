/*
 * Hands the frame a name and a factory for each laboratory window, plus one report, so registering
 * builds no window by itself.
 */
#include "lab/Registration.h"

#include "frame/ReportRegistry.h"
#include "frame/WindowRegistry.h"
#include "lab/frm_PatientsTestDetail.h"
#include "lab/frm_PatientsTestDetail2.h"
#include "lab/frm_TestCategoryInfo.h"
#include "lab/frm_TestsInfo.h"
#include "lab/frm_rpt_TestsInfoReport.h"

namespace lab {

void registerWindows() {
    frame::RegisterWindow(QStringLiteral("frm_TestCategoryInfo"),
                          [] { return new frm_TestCategoryInfo(); });
    frame::RegisterWindow(QStringLiteral("frm_TestsInfo"), [] { return new frm_TestsInfo(); });
    // The factory passes no parent, so whoever calls it must take ownership of the new window.
    frame::RegisterWindow(QStringLiteral("frm_PatientsTestDetail"),
                          [] { return new frm_PatientsTestDetail(); });
    frame::RegisterWindow(QStringLiteral("frm_PatientsTestDetail2"),
                          [] { return new frm_PatientsTestDetail2(); });
    // Unlike the windows' factories, this argument is evaluated at once, during registration.
    frame::RegisterReport(TestsInfoReport());
}

} // namespace lab
