/*
 * Ties each window's class name to a function that makes the window, so code that has only the
 * name can open it. No window is made here; each lambda runs when the registry is asked for its
 * window.
 */
#include "inventory_master/Registration.h"

#include "frame/WindowRegistry.h"
#include "inventory_master/frm_CategoryInfo.h"
#include "inventory_master/frm_CompanyInfo.h"
#include "inventory_master/frm_GroupInfo.h"
#include "inventory_master/frm_Product.h"
#include "inventory_master/frm_ProductGroupChange.h"
#include "inventory_master/frm_StoreInfo.h"
#include "inventory_master/frm_UnitCategories.h"
#include "inventory_master/frm_UnitsInformation.h"

namespace inventory_master {

// Has to run before a window is looked up by name. A second call only replaces each factory with
// an equal one.
void registerWindows() {
    // No parent is given, so the new window belongs to the caller that asked the registry for it.
    frame::RegisterWindow(QStringLiteral("frm_GroupInfo"), [] { return new frm_GroupInfo(); });
    frame::RegisterWindow(QStringLiteral("frm_CategoryInfo"),
                          [] { return new frm_CategoryInfo(); });
    frame::RegisterWindow(QStringLiteral("frm_CompanyInfo"), [] { return new frm_CompanyInfo(); });
    frame::RegisterWindow(QStringLiteral("frm_Product"), [] { return new frm_Product(); });
    frame::RegisterWindow(QStringLiteral("frm_ProductGroupChange"),
                          [] { return new frm_ProductGroupChange(); });
    frame::RegisterWindow(QStringLiteral("frm_UnitsInformation"),
                          [] { return new frm_UnitsInformation(); });
    // No menu item opens the stores and the unit categories; a menu row may, by these names.
    frame::RegisterWindow(QStringLiteral("frm_UnitCategories"),
                          [] { return new frm_UnitCategories(); });
    frame::RegisterWindow(QStringLiteral("frm_StoreInfo"), [] { return new frm_StoreInfo(); });
}

} // namespace inventory_master
