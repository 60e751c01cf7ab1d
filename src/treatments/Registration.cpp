/*
 * Registers each treatment window under its name with a function that creates it, so registering
 * builds no window, and hands over the report definitions, which are made at once during the call.
 */
#include "treatments/Registration.h"

#include "frame/ReportRegistry.h"
#include "frame/WindowRegistry.h"
#include "treatments/frm_PatientsFollowupInfo.h"
#include "treatments/frm_PatientsTreatmentInfo.h"
#include "treatments/frm_rpt_PatientFollowupReport.h"
#include "treatments/frm_rpt_PatientTreatmentReport.h"

namespace treatments {

void registerWindows() {
    frame::RegisterWindow(QStringLiteral("frm_PatientsTreatmentInfo"),
                          [] { return new frm_PatientsTreatmentInfo(); });
    frame::RegisterWindow(QStringLiteral("frm_PatientsFollowupInfo"),
                          [] { return new frm_PatientsFollowupInfo(); });
    frame::RegisterReport(TreatmentBalancesReport());
    frame::RegisterReport(FollowupReports());
}

} // namespace treatments
