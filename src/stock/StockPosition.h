#pragma once

#include "platform/db/Statement.h"

#include <QDate>
#include <QList>
#include <QVector>
#include <QtGlobal>

#include <functional>

namespace db {
class Connection;
}

namespace stock {

// What a stock position is taken over: the period (whole days, first and last included), and
// the filters that are set (0: not set). With a session the opening is that session's
// StockBalances opening plus its movements dated before the period, and the period counts the
// session's movements only. Without one the whole ledger counts: the opening of the earliest
// session plus every movement dated before the period, and every movement within it.
struct StockFilter {
    QDate from{};
    QDate to{};
    qint64 session = 0;
    qint64 group = 0;
    qint64 category = 0;
    qint64 product = 0;
    qint64 company = 0; // the brand company (the product's maker)
    // A piece of a report of many products: only the products listed (their keys), or every
    // product but those excluded; both empty: every product.
    QVariantList products{};
    QVariantList excluded{};
    // Only the products that have an opening row or a movement counted.
    bool onlyWithRows = false;
    // Values in place of quantities: the opening StockAmount and the movements' in and out
    // amounts.
    bool values = false;
    // The movements' values at cost (what they moved the stock at, as the ledger's inventory
    // took it: InCost and OutCost) in place of their amounts as the documents stored them.
    bool atCost = false;
    // Only the opening rows of a product whose summed opening quantity is above 0 count.
    bool positiveOpeningsOnly = false;
};

// One product's position: opening, in and out within the period, and the ending stock.
struct StockPositionRow {
    qint64 productId = 0;
    double opening = 0;
    double stockIn = 0;
    double stockOut = 0;
    double ending = 0;
};

// The sums per product: ProductID with Opening, OpeningValue, StockIn, StockOut, InValue and
// OutValue, for the products that have an opening row or a day of movements counted; every
// value bound. Gathered as one union of the opening rows and the movements' day totals
// (StockDayTotals) up to the period's end, those before the period as opening and the period's
// as in and out, summed by product. On PostgreSQL a save's own movements reach the totals at its
// commit: read outside a save, as the reports and the stock windows do.
db::Statement StockSumsStatement(const StockFilter& filter);

// The SELECT of the positions: one row per product that the filters keep (a product without
// opening or movement shows 0 in each column), with ProductID, ProductCode, ProductTitle,
// Opening, StockIn, StockOut and Ending (quantities, or values with `values`), ordered by
// ProductID; over StockSumsStatement.
db::Statement StockPositionStatement(const StockFilter& filter);

// Adds " AND alias.column = ?" for each of the filter's group, category, product and brand
// company that is set, in that order, each bound; then the products a piece lists or excludes.
void AddProductConditions(db::Statement& statement, const StockFilter& filter,
                          const QString& alias);

// Adds the products a piece lists (" AND alias.ProductID IN (...)") or excludes ("NOT IN").
void AddPieceConditions(db::Statement& statement, const StockFilter& filter, const QString& alias);

// A report of every product read in two pieces, so that its first page shows once its first
// products are read rather than after the sums of every product: the first `count` products of
// `ordered` (a SELECT of product keys in the report's order, whose order no two products share)
// as `filter.products`, then every other one as `filter.excluded`, each piece's statement built
// by `statement`. None (the report read whole) when `ordered` gives no more than `count`.
QVector<db::Statement>
ProductPieces(db::Connection& connection, db::Statement ordered, qsizetype count,
              const StockFilter& filter,
              const std::function<db::Statement(const StockFilter&)>& statement);

// The product's latest purchase line (the highest SalesDetailID of any session's purchase lines),
// kept only when it lies in `session`: ProductID, PartyTitle, Quantity and UnitRate, of the
// products of the filter's group, category and product, for a LEFT JOIN by ProductID. On SQLite
// each product's lines are read from the newest to its last purchase line, and a product whose
// last purchase lies in another session has no row; on PostgreSQL in one grouped pass over the
// purchase lines (the few products a piece lists walked as on SQLite), and such a product has
// its row with the other three NULL (the current connection's engine).
db::Statement LatestPurchasesStatement(qint64 session, const StockFilter& filter);

// The positions themselves, in the statement's order.
QList<StockPositionRow> StockPosition(db::Connection& connection, const StockFilter& filter);

} // namespace stock
