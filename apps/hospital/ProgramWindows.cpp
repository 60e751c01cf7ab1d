/*
 * Fills the window registry that the menu, toolbar and start-up open from. Four windows are
 * registered here directly, each as a name with a function that makes it; the rest come from one
 * call to each subsystem, which registers its own.
 */
#include "ProgramWindows.h"

#include "account_reports/Registration.h"
#include "admissions/Registration.h"
#include "bill_fixed/Registration.h"
#include "bill_grid/Registration.h"
#include "frame/WindowRegistry.h"
#include "inventory_master/Registration.h"
#include "inventory_posting/Registration.h"
#include "inventory_reports/Registration.h"
#include "lab/Registration.h"
#include "ledger/Registration.h"
#include "panels/Registration.h"
#include "parties/Registration.h"
#include "party_reports/Registration.h"
#include "patients/Registration.h"
#include "purchases/frm_PurchaseStyle1.h"
#include "receipt_expenses/Registration.h"
#include "receipts/Registration.h"
#include "sales/Registration.h"
#include "services/Registration.h"
#include "setup/Registration.h"
#include "shell/Utilities.h"
#include "shell/frm_About.h"
#include "staff/Registration.h"
#include "stock/Registration.h"
#include "treatments/Registration.h"
#include "utilities/Registration.h"
#include "vouchers_bank/Registration.h"
#include "vouchers_cash/Registration.h"

void registerProgramWindows() {
    // The lambda puts off the construction until the window is asked for. The stock bench runs
    // this list under a plain QCoreApplication, where Qt cannot build a widget, so register a
    // function here and not a finished window. The compiler does not check the name's text against
    // the class.
    frame::RegisterWindow(QStringLiteral("frm_About"), [] { return new frm_About; });
    frame::RegisterWindow(QStringLiteral("frm_BackUpDB"), [] { return new frm_BackUpDB; });
    frame::RegisterWindow(QStringLiteral("frm_RestoreDB"), [] { return new frm_RestoreDB; });
    frame::RegisterWindow(QStringLiteral("frmTableRelationShipScript"),
                          [] { return new frmTableRelationShipScript; });
    // Windows only: the ledger's checks and its commit step are registered in DatabaseRules.cpp.
    ledger::registerWindows();
    setup::registerWindows();
    parties::registerWindows();
    staff::registerWindows();
    patients::registerWindows();
    admissions::registerWindows();
    receipts::registerWindows();
    receipt_expenses::registerWindows();
    treatments::registerWindows();
    account_reports::registerWindows();
    panels::registerWindows();
    // Cash and bank vouchers share one namespace, so each has a function name of its own; the
    // bank's call comes further down.
    vouchers::registerCashWindows();
    services::registerWindows();
    bill_grid::registerWindows();
    bill_fixed::registerWindows();
    lab::registerWindows();
    inventory_master::registerWindows();
    inventory_posting::registerWindows();
    purchases::registerWindows();
    sales::registerWindows();
    vouchers::registerBankWindows();
    stock::registerWindows();
    utilities::registerWindows();
    inventory_reports::registerWindows();
    party_reports::registerWindows();
}
