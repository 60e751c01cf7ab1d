#include "parties/Registration.h"

#include "frame/WindowRegistry.h"
#include "parties/PartyWindow.h"

namespace parties {

void registerWindows() {
    frame::RegisterWindow(QStringLiteral("frm_PartiesInfo"), [] { return new PartyWindow(kReceivableKind); });
    frame::RegisterWindow(QStringLiteral("frm_PayablesInfo"), [] { return new PartyWindow(kPayableKind); });
}

} // namespace parties
