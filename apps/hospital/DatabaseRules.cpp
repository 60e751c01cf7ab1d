/*
 * Gathers the registrations that act on a database and leaves out every window, so that the server
 * wizard can call them without the main program's.
 */
#include "Composition.h"

#include "inventory_master/StockTotals.h"
#include "ledger/Registration.h"
#include "platform/login/DatabasePolicy.h"
#include "setup/KeptSettings.h"

namespace hospital {

void registerDatabaseRules() {
    login::registerDatabasePolicy();
    setup::registerSettingsKeeping();
    ledger::registerRestoreCheck();
    ledger::registerForwardCheck();
    inventory_master::registerRestoreCheck();
    ledger::registerTotalsFold();
}

} // namespace hospital
