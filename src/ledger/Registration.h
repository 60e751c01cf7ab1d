#pragma once

namespace ledger {

// Makes the ledger's windows (sessions, daily closing, chart of accounts, opening balances,
// receipt types) known to the main window's dispatcher.
void registerWindows();

} // namespace ledger
