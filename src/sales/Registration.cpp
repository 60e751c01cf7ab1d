/*
 * Gives the window registry the sales counter's name and its factory.
 */
#include "sales/Registration.h"

#include "frame/WindowRegistry.h"
#include "sales/frm_SalesBoard.h"

namespace sales {

void registerWindows() {
    frame::RegisterWindow(QStringLiteral("frm_SalesBoard"), [] { return new frm_SalesBoard(); });
}

} // namespace sales
