#pragma once

#include <QStringList>

namespace db {
class Connection;
}

// The figures derived from the stock ledger and the document lines, which the look-ups read in
// place of the rows: every row of data_StockInfo is also added to its session's, product's and
// day's total (StockDayTotals), and every document line to its session's and product's rate
// figures (ProductRateTotals), in whole ten-thousandths, by the database's triggers (on
// PostgreSQL through a queue folded at each commit).
namespace inventory_master {

// Every day total that differs from what the stock rows give (a missing total counts as 0), one
// text per total by product, session and day; empty when all agree. The totals are whole numbers
// of ten-thousandths, so they agree exactly or not at all.
QStringList CheckStockDayTotals(db::Connection& connection);

// Recomputes every day total from the stock rows, inside the caller's transaction.
void RebuildStockDayTotals(db::Connection& connection);

// Every session's and product's rate figures that differ from what the document lines give, one
// text each; empty when all agree.
QStringList CheckProductRateTotals(db::Connection& connection);

// Recomputes every rate figure from the document lines, inside the caller's transaction.
void RebuildProductRateTotals(db::Connection& connection);

// The check of a restored database: empty when the day totals and the rate figures agree with
// the rows, else those that differ are rebuilt and a text for each says so.
QStringList CheckRestoredStockTotals(db::Connection& connection);

// Makes every restore of a backup run CheckRestoredStockTotals before the restored database is
// used.
void registerRestoreCheck();

} // namespace inventory_master
