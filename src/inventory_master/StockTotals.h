#pragma once

#include <QStringList>

namespace db {
class Connection;
}

// The day totals of the stock ledger. On SQLite every row of data_StockInfo is also added to its
// session's, product's and day's total (StockDayTotals, in whole ten-thousandths, kept by the
// ledger's triggers), which the stock look-ups read instead of the rows; PostgreSQL sums the rows
// themselves and keeps no totals, so there the check finds nothing and the rebuild does nothing.
namespace inventory_master {

// Every day total that differs from what the stock rows give (a missing total counts as 0), one
// text per total by product, session and day; empty when all agree. The totals are whole numbers
// of ten-thousandths, so they agree exactly or not at all.
QStringList CheckStockDayTotals(db::Connection& connection);

// Recomputes every day total from the stock rows, inside the caller's transaction.
void RebuildStockDayTotals(db::Connection& connection);

// The check of a restored database: empty when the day totals agree with the stock rows, else
// the totals are rebuilt and the one text that says so is returned.
QStringList CheckRestoredStockTotals(db::Connection& connection);

// Makes every restore of a backup run CheckRestoredStockTotals before the restored database is
// used.
void registerRestoreCheck();

} // namespace inventory_master
