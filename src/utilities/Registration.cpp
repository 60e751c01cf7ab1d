/*
 * Ties the names of the utility windows to functions that create them, so a window can be opened
 * by its name without the caller knowing its class.
 */
#include "utilities/Registration.h"

#include "frame/WindowRegistry.h"
#include "utilities/frm_AccountDateChange.h"
#include "utilities/frm_AccountTransferData.h"
#include "utilities/frm_AccountsPostingInventroyPatch.h"
#include "utilities/frm_InventoryDateChange.h"
#include "utilities/frm_PartyTransferData.h"
#include "utilities/frm_ProductTransferData.h"

namespace utilities {

// Each name is the text the window is asked for by, so it must match the name used by menus and
// other callers. Each function makes a new window per call and keeps no pointer to it, which
// leaves the object to the caller.
void registerWindows() {
    frame::RegisterWindow(QStringLiteral("frm_InventoryDateChange"),
                          [] { return new frm_InventoryDateChange(); });
    frame::RegisterWindow(QStringLiteral("frm_AccountDateChange"),
                          [] { return new frm_AccountDateChange(); });
    frame::RegisterWindow(QStringLiteral("frm_PartyTransferData"),
                          [] { return new frm_PartyTransferData(); });
    frame::RegisterWindow(QStringLiteral("frm_AccountTransferData"),
                          [] { return new frm_AccountTransferData(); });
    frame::RegisterWindow(QStringLiteral("frm_ProductTransferData"),
                          [] { return new frm_ProductTransferData(); });
    // No menu item opens it: it is reached by its name alone.
    frame::RegisterWindow(QStringLiteral("frm_AccountsPostingInventroyPatch"),
                          [] { return new frm_AccountsPostingInventroyPatch(); });
}

} // namespace utilities
