/*
 * Gives the window registry a factory for each of four document windows. A window is built only
 * when its factory runs, and the factory keeps no pointer to it. Each name equals the windowName
 * of its kind, so rename both together.
 */
#include "inventory_posting/Registration.h"

#include "frame/WindowRegistry.h"
#include "inventory_posting/StockVouchers.h"
#include "inventory_posting/frm_SalesPending.h"
#include "inventory_posting/frm_SalesStyle1.h"

namespace inventory_posting {

void registerWindows() {
    frame::RegisterWindow(QStringLiteral("frm_SalesStyle1"), [] { return new frm_SalesStyle1(); });
    frame::RegisterWindow(QStringLiteral("frm_SalesPending"),
                          [] { return new frm_SalesPending(); });
    frame::RegisterWindow(QStringLiteral("frm_StockIssueStyle1"),
                          [] { return new frm_StockIssueStyle1(); });
    frame::RegisterWindow(QStringLiteral("frm_StockReceiveStyle1"),
                          [] { return new frm_StockReceiveStyle1(); });
}

} // namespace inventory_posting
