#include "patients/Registration.h"

#include "frame/WindowRegistry.h"
#include "patients/frm_PanelCoInfo.h"

namespace patients {

void registerWindows() {
    frame::RegisterWindow(QStringLiteral("frm_PanelCoInfo"), [] { return new frm_PanelCoInfo(); });
}

} // namespace patients
