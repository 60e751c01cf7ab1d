#include "ledger/StockCost.h"

#include "platform/db/Connection.h"
#include "platform/db/RecordSet.h"
#include "platform/db/Rounding.h"
#include "platform/db/Statement.h"

#include <cmath>

namespace ledger {

namespace {

// Quantities and values are stored to 4 decimals: below half of the last one is none.
constexpr double kNoQuantity = 0.00005;

// A summed figure of the database (a stored amount's 4 decimals) as the exact sum: SQLite adds
// them as binary fractions, PostgreSQL as decimals.
double summedFigure(const db::RecordSet& rs, const QString& field) {
    return rs.isNull(field) ? 0.0 : db::roundHalfEven(rs.number(field), 4);
}

// The statement of GetStockAtCost: per product its opening, its movements' sums from the day
// totals, and the rate of its last movement read from the rows themselves (the latest dated row
// with a quantity, walked from the newest through the session's index of the product). The
// products are those asked for, whether or not the products table still holds them.
db::Statement stockAtCostStatement(int sessionId, const QDate& day, const QList<qint64>& products) {
    QVariantList ids;
    QStringList marks;
    for (const qint64 id : products) {
        ids << id;
        // The first row's type is that of the whole list (both engines name its column column1).
        marks << (marks.isEmpty() ? QStringLiteral("(CAST(? AS BIGINT))") : QStringLiteral("(?)"));
    }
    const bool dated = day.isValid();
    db::Statement s(QStringLiteral(
        "SELECT p.column1 AS ProductID, o.Quantity AS OpeningQty, o.Amount AS OpeningValue, "
        "m.Quantity AS MovedQty, m.Amount AS MovedValue, "
        "(SELECT (COALESCE(r.InCost, r.InAmount, 0) + COALESCE(r.OutCost, r.OutAmount, 0)) / "
        "(COALESCE(r.StockIn, 0) + COALESCE(r.StockOut, 0)) FROM data_StockInfo r "
        "WHERE r.SessionID = ? AND r.ProductID = p.column1 AND r.StockDate IS NOT NULL"));
    s.params << sessionId;
    if (dated)
        s.add(QStringLiteral(" AND r.StockDate <= ?"), {day});
    s.add(QStringLiteral(" AND ROUND(COALESCE(r.StockIn, 0) + COALESCE(r.StockOut, 0), 4) > 0 "
                         "ORDER BY r.StockDate DESC, r.StockInfoID DESC LIMIT 1) AS LastRate "
                         "FROM (VALUES %1) AS p")
              .arg(marks.join(QStringLiteral(", "))),
          ids);
    s.add(QStringLiteral(" LEFT OUTER JOIN (SELECT b.ProductID, SUM(b.OpeningBal) AS Quantity, "
                         "SUM(b.StockAmount) AS Amount FROM StockBalances b WHERE b.SessionID = ?"),
          {sessionId});
    s.addIn(QStringLiteral("b.ProductID"), ids);
    s.add(QStringLiteral(
              " GROUP BY b.ProductID) o ON o.ProductID = p.column1 "
              "LEFT OUTER JOIN (SELECT t.ProductID, ROUND(SUM(t.StockIn) - SUM(t.StockOut), 4) "
              "AS Quantity, ROUND(SUM(t.InCost) - SUM(t.OutCost), 4) AS Amount "
              "FROM vw_StockDayTotals t WHERE t.SessionID = ?"),
          {sessionId});
    if (dated)
        s.add(QStringLiteral(" AND t.StockDate <= ?"), {day});
    s.addIn(QStringLiteral("t.ProductID"), ids);
    return s.add(QStringLiteral(" GROUP BY t.ProductID) m ON m.ProductID = p.column1"));
}

QHash<qint64, StockAtCost> stockAtCostOf(db::RecordSet rows) {
    QHash<qint64, StockAtCost> stock;
    for (rows.moveFirst(); !rows.eof(); rows.moveNext())
        stock.insert(rows.integer(QStringLiteral("ProductID")),
                     {db::roundHalfEven(summedFigure(rows, QStringLiteral("OpeningQty")) +
                                            summedFigure(rows, QStringLiteral("MovedQty")),
                                        4),
                      db::roundHalfEven(summedFigure(rows, QStringLiteral("OpeningValue")) +
                                            summedFigure(rows, QStringLiteral("MovedValue")),
                                        4),
                      rows.isNull(QStringLiteral("LastRate"))
                          ? 0.0
                          : rows.number(QStringLiteral("LastRate"))});
    return stock;
}

} // namespace

double MovingAverageCost(const StockAtCost& stock) {
    if (stock.quantity > kNoQuantity && stock.value > 0)
        return stock.value / stock.quantity;
    return stock.lastRate > 0 ? stock.lastRate : 0.0;
}

QHash<qint64, StockAtCost> GetStockAtCost(db::Connection& connection, int sessionId,
                                          const QDate& day, const QList<qint64>& products) {
    QHash<qint64, StockAtCost> stock;
    ReadStockAtCost(connection, sessionId, day, products,
                    [&stock](const QHash<qint64, StockAtCost>& read) { stock = read; });
    connection.sendPending();
    return stock;
}

void ReadStockAtCost(db::Connection& connection, int sessionId, const QDate& day,
                     const QList<qint64>& products,
                     std::function<void(const QHash<qint64, StockAtCost>&)> use) {
    if (products.isEmpty()) {
        use({});
        return;
    }
    connection.queryLater(
        stockAtCostStatement(sessionId, day, products),
        [use = std::move(use)](const db::RecordSet& rows) { use(stockAtCostOf(rows.clone())); });
}

QList<LineCost> CostLines(const QList<CostedLine>& lines, QHash<qint64, StockAtCost> stock) {
    QList<LineCost> costs;
    costs.reserve(lines.size());
    for (const CostedLine& line : lines) {
        StockAtCost& held = stock[line.productId];
        LineCost cost;
        if (line.keptCost) {
            cost = {line.keptRate, *line.keptCost};
        } else if (held.quantity > kNoQuantity && held.value > 0) {
            // The share of the stock's value the quantity is, so that the last units take what
            // is left of it.
            cost.rate = held.value / held.quantity;
            cost.cost = db::roundAmount(line.quantity * held.value / held.quantity);
        } else {
            const double average = MovingAverageCost(held);
            cost.rate = average > 0 ? average : line.unitRate;
            cost.cost = db::roundAmount(line.quantity * cost.rate);
        }
        const double sign = line.comesIn ? 1.0 : -1.0;
        held.quantity = db::roundHalfEven(held.quantity + sign * line.quantity, 4);
        held.value = db::roundHalfEven(held.value + sign * cost.cost, 4);
        if (std::fabs(line.quantity) > kNoQuantity)
            held.lastRate = cost.cost / line.quantity;
        costs << cost;
    }
    return costs;
}

} // namespace ledger
