#include "ProgramWindows.h"

#include "admissions/Registration.h"
#include "frame/WindowRegistry.h"
#include "ledger/Registration.h"
#include "parties/Registration.h"
#include "patients/Registration.h"
#include "receipts/Registration.h"
#include "setup/Registration.h"
#include "shell/frm_About.h"
#include "staff/Registration.h"

void registerProgramWindows() {
    frame::RegisterWindow(QStringLiteral("frm_About"), [] { return new frm_About; });
    ledger::registerWindows();
    setup::registerWindows();
    parties::registerWindows();
    staff::registerWindows();
    patients::registerWindows();
    admissions::registerWindows();
    receipts::registerWindows();
}
