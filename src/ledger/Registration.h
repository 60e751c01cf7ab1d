#pragma once

#include <QString>
#include <QStringList>

namespace db {
class Connection;
}

namespace ledger {

// Makes the ledger's windows (sessions, daily closing, chart of accounts, opening balances,
// receipt types) known to the main window's dispatcher.
void registerWindows();

// Makes every restore of a backup compare the ledger's totals with its voucher lines before the
// restored database is used, and rebuild the totals from the lines when they differ (a backup
// whose totals were altered, or written by a program that kept them otherwise).
void registerRestoreCheck();

// Makes every commit on SQLite fold what its transaction queued into the ledger's totals when a
// batch is due (PostgreSQL folds by a trigger of its own): the program registers it at start-up,
// before its first connection opens.
void registerTotalsFold();
// The name the fold is registered under: a step registered under it takes the fold's place.
inline QString totalsFoldStepName() {
    return QStringLiteral("ledger totals");
}

// Makes every database brought forward from an earlier version list, in words, the closed
// sessions whose next sessions open otherwise than they closed (an earlier program let a window
// still write into a closed session): CarryDifferences, with the settings' equity account.
void registerForwardCheck();

// The check itself, inside the caller's transaction: empty when the totals agree with the lines,
// else the one text that says they were rebuilt.
QStringList CheckRestoredTotals(db::Connection& connection);

} // namespace ledger
