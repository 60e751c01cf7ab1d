#include "bill_grid/Registration.h"

#include "bill_grid/frm_HospitalServices.h"
#include "frame/WindowRegistry.h"

namespace bill_grid {

void registerWindows() {
    frame::RegisterWindow(QStringLiteral("frm_HospitalServices"), [] { return new frm_HospitalServices(); });
}

} // namespace bill_grid
