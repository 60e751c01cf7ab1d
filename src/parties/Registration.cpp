/*
 * Fills the window registry for the parties side by pairing each window name with a small factory.
 * Each factory captures nothing and makes a new window with every call, handing back a raw
 * pointer, so registering does not itself build a window here.
 */
#include "parties/Registration.h"

#include "frame/WindowRegistry.h"
#include "parties/PartyWindow.h"
#include "parties/frm_AreaInfo.h"
#include "parties/frm_PartyAreaSectorChange.h"
#include "parties/frm_PartyTypeInfo.h"
#include "parties/frm_RegionInfo.h"
#include "parties/frm_SectorInfo.h"
#include "parties/frm_ShiftInfo.h"

namespace parties {

void registerWindows() {
    frame::RegisterWindow(QStringLiteral("frm_RegionInfo"), [] { return new frm_RegionInfo(); });
    frame::RegisterWindow(QStringLiteral("frm_AreaInfo"), [] { return new frm_AreaInfo(); });
    frame::RegisterWindow(QStringLiteral("frm_SectorInfo"), [] { return new frm_SectorInfo(); });
    frame::RegisterWindow(QStringLiteral("frm_ShiftInfo"), [] { return new frm_ShiftInfo(); });
    // The next two names share one class: only the kind passed to PartyWindow separates receivable
    // from payable, so exchanging the two constants would open each window on the other's parties.
    frame::RegisterWindow(QStringLiteral("frm_PartiesInfo"),
                          [] { return new PartyWindow(kReceivableKind); });
    frame::RegisterWindow(QStringLiteral("frm_PayablesInfo"),
                          [] { return new PartyWindow(kPayableKind); });
    // No menu item opens the party types; a menu row may, by this name.
    frame::RegisterWindow(QStringLiteral("frm_PartyTypeInfo"),
                          [] { return new frm_PartyTypeInfo(); });
    frame::RegisterWindow(QStringLiteral("frm_PartyAreaSectorChange"),
                          [] { return new frm_PartyAreaSectorChange(); });
}

} // namespace parties
