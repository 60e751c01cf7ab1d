#include "setup/Registration.h"

#include "frame/WindowRegistry.h"
#include "setup/frm_BusinessUnitInfo.h"

namespace setup {

void registerWindows() {
    frame::RegisterWindow(QStringLiteral("frm_BusinessUnitInfo"), [] { return new frm_BusinessUnitInfo(); });
}

} // namespace setup
