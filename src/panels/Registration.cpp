/*
 * Gives the frame's registries two windows by name, with factories that create a new form per
 * call, and two finished report descriptions.
 */
#include "panels/Registration.h"

#include "frame/WindowRegistry.h"
#include "panels/PanelBillForm.h"
#include "panels/PanelReports.h"

namespace panels {

void registerWindows() {
    frame::RegisterWindow(QStringLiteral("frm_PanelOPD"), [] { return new frm_PanelOPD(); });
    frame::RegisterWindow(QStringLiteral("frm_PanelInfo"), [] { return new frm_PanelInfo(); });
    frame::RegisterReport(PanelOpdReport());
    frame::RegisterReport(PanelIndoorReport());
}

} // namespace panels
