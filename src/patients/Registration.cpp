/*
 * Registers the patient windows and reports with the frame under fixed names.
 */
#include "patients/Registration.h"

#include "frame/WindowRegistry.h"
#include "patients/PatientCards.h"
#include "patients/frm_PanelCoInfo.h"
#include "patients/frm_PatientsInfo.h"
#include "patients/frm_rpt_PatientSummryReport.h"
#include "patients/frm_rpt_PatientWiseReceiptsReport.h"

namespace patients {

void registerWindows() {
    // Each window is registered as a function that creates it, so nothing is built here; every
    // call of that function makes a new instance without a parent.
    frame::RegisterWindow(QStringLiteral("frm_PanelCoInfo"), [] { return new frm_PanelCoInfo(); });
    frame::RegisterWindow(QStringLiteral("frm_PatientsInfo"),
                          [] { return new frm_PatientsInfo(); });
    frame::RegisterWindow(QStringLiteral("frm_PatientBirthInfo"),
                          [] { return new frm_PatientBirthInfo(); });
    frame::RegisterWindow(QStringLiteral("frm_PatientDeathInfo"),
                          [] { return new frm_PatientDeathInfo(); });
    // No menu item opens the dependants' register; it is known by its name.
    frame::RegisterWindow(QStringLiteral("frm_PatientsInfo1"),
                          [] { return new frm_PatientsInfo1(); });
    // The reports differ from the windows: their descriptions are built at once, while this
    // function runs, and handed over as values rather than as functions to call later.
    frame::RegisterReport(PatientBalancesReport());
    frame::RegisterReport(PatientLedgerReport());
}

} // namespace patients
