#include "admissions/Registration.h"

#include "admissions/frm_rpt_PatientAdmitRoomReport.h"
#include "frame/WindowRegistry.h"

namespace admissions {

void registerWindows() {
    frame::RegisterWindow(QStringLiteral("frm_rpt_PatientAdmitRoomReport"),
                          [] { return new frm_rpt_PatientAdmitRoomReport(); });
}

} // namespace admissions
