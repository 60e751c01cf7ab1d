#include "Composition.h"

#include "inventory_master/StockTotals.h"
#include "ledger/Registration.h"
#include "platform/login/DatabasePolicy.h"

namespace hospital {

void registerDatabaseRules() {
    login::registerDatabasePolicy();
    ledger::registerRestoreCheck();
    ledger::registerForwardCheck();
    inventory_master::registerRestoreCheck();
    ledger::registerTotalsFold();
}

} // namespace hospital
