#include "utilities/Registration.h"

#include "frame/WindowRegistry.h"
#include "utilities/frm_AccountDateChange.h"
#include "utilities/frm_InventoryDateChange.h"

namespace utilities {

void registerWindows() {
    frame::RegisterWindow(QStringLiteral("frm_InventoryDateChange"), [] { return new frm_InventoryDateChange(); });
    frame::RegisterWindow(QStringLiteral("frm_AccountDateChange"), [] { return new frm_AccountDateChange(); });
}

} // namespace utilities
