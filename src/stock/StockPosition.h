#pragma once

#include "platform/db/Statement.h"

#include <QDate>
#include <QList>
#include <QtGlobal>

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
    // Only the products that have an opening row or a movement counted.
    bool onlyWithRows = false;
    // Values in place of quantities: the opening StockAmount and the movements' in and out
    // amounts.
    bool values = false;
};

// One product's position: opening, in and out within the period, and the ending stock.
struct StockPositionRow {
    qint64 productId = 0;
    double opening = 0;
    double stockIn = 0;
    double stockOut = 0;
    double ending = 0;
};

// The SELECT of the positions: one row per product that the filters keep (a product without
// opening or movement shows 0 in each column), with ProductID, ProductCode, ProductTitle,
// Opening, StockIn, StockOut and Ending, ordered by ProductID; every value bound. Gathered as
// one union of the opening rows, the movements before the period as opening and the period's
// movements as in and out, summed by product.
db::Statement StockPositionStatement(const StockFilter& filter);

// The positions themselves, in the statement's order.
QList<StockPositionRow> StockPosition(db::Connection& connection, const StockFilter& filter);

} // namespace stock
