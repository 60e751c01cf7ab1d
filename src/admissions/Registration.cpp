/*
 * Gives the window registry a name and a factory for each of three admissions windows, where a
 * factory creates a new window per call, and then registers the admission report from what
 * AdmissionReport() returns.
 */
#include "admissions/Registration.h"

#include "admissions/frm_PatientsAdmitInfo.h"
#include "admissions/frm_PatientsAdmitInfoB.h"
#include "admissions/frm_RoomInfo.h"
#include "admissions/frm_rpt_PatientAdmitRoomReport.h"
#include "frame/WindowRegistry.h"

namespace admissions {

void registerWindows() {
    frame::RegisterWindow(QStringLiteral("frm_RoomInfo"), [] { return new frm_RoomInfo(); });
    frame::RegisterWindow(QStringLiteral("frm_PatientsAdmitInfo"),
                          [] { return new frm_PatientsAdmitInfo(); });
    frame::RegisterWindow(QStringLiteral("frm_PatientsAdmitInfoB"),
                          [] { return new frm_PatientsAdmitInfoB(); });
    frame::RegisterReport(AdmissionReport());
}

} // namespace admissions
