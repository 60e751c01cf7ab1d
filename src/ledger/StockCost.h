#pragma once

#include <QDate>
#include <QHash>
#include <QList>
#include <QtGlobal>

#include <functional>
#include <optional>

namespace db {
class Connection;
}

// The cost at which goods leave the stock and come back into it, which the ledger's inventory
// and cost of sales accounts take: a moving average weighted by the quantities in stock. Every
// stock row keeps the value at cost with which it moved the stock (data_StockInfo.InCost and
// OutCost, kept in the day totals beside the quantities): a purchase, a purchase return and the
// stock vouchers at their own amounts, a sale and a sales return at the product's average cost
// at the document's date. So the stock's value at cost at any day is the opening's value plus
// what came in at cost less what went out at cost, and the ledger's inventory accounts took the
// same.
//
// The reads work inside the caller's transaction and see what it wrote (on PostgreSQL the day
// totals' queue of the transaction); they write nothing.
namespace ledger {

// A product's stock at cost in a session up to a day: its quantity, its value at cost, and the
// rate at which the last movement that moved a quantity moved it (its cost over its quantity; 0
// for none).
struct StockAtCost {
    double quantity = 0;
    double value = 0;
    double lastRate = 0;
};

// The moving average cost of that stock, unrounded: its value over its quantity while both are
// above 0; with none left (or a value of 0 or less) the rate of its last movement, the cost at
// which the goods went out last; 0 when it has neither.
double MovingAverageCost(const StockAtCost& stock);

// The stock at cost of each product of `products` in the session: its opening (StockBalances:
// the opening quantity and its value StockAmount, as they stand) and every movement of the
// session dated up to and including `day`, or every movement of the session when `day` is not a
// valid date. A product without opening or movement has none (0). One statement.
QHash<qint64, StockAtCost> GetStockAtCost(db::Connection& connection, int sessionId,
                                          const QDate& day, const QList<qint64>& products);
// The same handed to `use` once read: inside a transaction on PostgreSQL the read goes with the
// next statement that is waited for (db::Connection::queryLater).
void ReadStockAtCost(db::Connection& connection, int sessionId, const QDate& day,
                     const QList<qint64>& products,
                     std::function<void(const QHash<qint64, StockAtCost>&)> use);

// A line of a sale or of a sales return whose cost is asked: its product, its quantity, its rate
// (the sale rate, the cost of a product without any), the direction of its goods, and, for a line
// whose product and quantity stand as they were when it was saved, the cost and rate it took then.
struct CostedLine {
    qint64 productId = 0;
    double quantity = 0;
    double unitRate = 0;
    bool comesIn = false;
    std::optional<double> keptCost{};
    double keptRate = 0;
};

// What a line's goods moved at: the rate and the value at cost (2 decimals).
struct LineCost {
    double rate = 0;
    double cost = 0;
};

// The costs of a document's lines, in their order, over `stock` (GetStockAtCost at the
// document's date, its own rows not counted): a kept line keeps its cost; any other takes its
// quantity at the product's moving average cost, or at the line's own rate when the product has
// none, rounded to 2 decimals (halves to the even digit). Each line moves the stock the next line
// of its product meets, so that lines taking every unit in stock take its whole value, and
// nothing of it is left behind.
QList<LineCost> CostLines(const QList<CostedLine>& lines, QHash<qint64, StockAtCost> stock);

} // namespace ledger
