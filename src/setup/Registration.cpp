/*
 * Ties four window names to functions that each build a new window without a parent.
 * registerWindows builds no window itself, so it must run before the dispatcher is asked for one
 * of these names.
 */
#include "setup/Registration.h"

#include "frame/WindowRegistry.h"
#include "setup/frmCompanyInfo.h"
#include "setup/frm_ApplicationConfiguration.h"
#include "setup/frm_BusinessUnitInfo.h"
#include "setup/frm_RegistryConfigration.h"

namespace setup {

void registerWindows() {
    frame::RegisterWindow(QStringLiteral("frm_BusinessUnitInfo"),
                          [] { return new frm_BusinessUnitInfo(); });
    frame::RegisterWindow(QStringLiteral("frm_ApplicationConfiguration"),
                          [] { return new frm_ApplicationConfiguration(); });
    frame::RegisterWindow(QStringLiteral("frmCompanyInfo"), [] { return new frmCompanyInfo(); });
    frame::RegisterWindow(QStringLiteral("frm_RegistryConfigration"),
                          [] { return new frm_RegistryConfigration(); });
}

} // namespace setup
