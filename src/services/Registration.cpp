#include "services/Registration.h"

#include "frame/WindowRegistry.h"
#include "services/frm_ChargesInfo.h"
#include "services/frm_PackageDetail.h"
#include "services/frm_PackageInfo.h"

namespace services {

void registerWindows() {
    frame::RegisterWindow(QStringLiteral("frm_ChargesInfo"), [] { return new frm_ChargesInfo(); });
    frame::RegisterWindow(QStringLiteral("frm_PackageInfo"), [] { return new frm_PackageInfo(); });
    frame::RegisterWindow(QStringLiteral("frm_PackageDetail"), [] { return new frm_PackageDetail(); });
}

} // namespace services
