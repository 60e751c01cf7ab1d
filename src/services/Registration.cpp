/*
 * Pairs each window name with a function that builds the window, so nothing is built until that
 * function is called. The two stay services windows are variants of one form, StayServicesForm,
 * and each has its own name to be opened by.
 */
#include "services/Registration.h"

#include "frame/WindowRegistry.h"
#include "services/StayServicesForm.h"
#include "services/frm_ChargesInfo.h"
#include "services/frm_PackageDetail.h"
#include "services/frm_PackageInfo.h"

namespace services {

void registerWindows() {
    frame::RegisterWindow(QStringLiteral("frm_ChargesInfo"), [] { return new frm_ChargesInfo(); });
    frame::RegisterWindow(QStringLiteral("frm_PackageInfo"), [] { return new frm_PackageInfo(); });
    frame::RegisterWindow(QStringLiteral("frm_PackageDetail"),
                          [] { return new frm_PackageDetail(); });
    frame::RegisterWindow(QStringLiteral("frm_HospitalServices2"),
                          [] { return new frm_HospitalServices2(); });
    frame::RegisterWindow(QStringLiteral("frm_HospitalServices2A"),
                          [] { return new frm_HospitalServices2A(); });
}

} // namespace services
