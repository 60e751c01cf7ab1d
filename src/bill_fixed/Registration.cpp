/*
 * Pairs the bill window's name with a factory in the window registry.
 */
#include "bill_fixed/Registration.h"

#include "bill_fixed/frm_HospitalServicesB.h"
#include "frame/WindowRegistry.h"

namespace bill_fixed {

void registerWindows() {
    // Each factory call makes a new window, with no parent passed.
    frame::RegisterWindow(QStringLiteral("frm_HospitalServicesB"),
                          [] { return new frm_HospitalServicesB(); });
}

} // namespace bill_fixed
