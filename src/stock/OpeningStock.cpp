/*
 * Keeps a product's opening stock per session in StockBalances. ReadStoredOpening fetches the
 * stored quantity and value, AdjustedOpening works out the new ones, and UpdateOpeningStock or
 * WriteOpeningStock stores them. RefuseShortOpenings comes last, since it judges the stock that
 * results from the rows written.
 */
#include "stock/OpeningStock.h"

#include "inventory_master/mod_Inv.h"
#include "platform/db/Connection.h"
#include "platform/db/RecordSet.h"
#include "platform/db/Rounding.h"

#include <QHash>

#include <cmath>

namespace stock {

// A given amount wins even when it is 0, as only its presence is tested.
double OpeningStock::stockAmount() const {
    return amount ? *amount : db::roundAmount(openingBal * stockRate);
}

OpeningStock AdjustedOpening(const StoredOpening& stored, double adjustment, double rate) {
    const double quantity = db::roundHalfEven(stored.openingBal + adjustment, 4);
    double value = 0;
    // From 10 units worth 100, taking 4 away leaves 6 worth 100 * 6 / 10 = 60, whatever the rate;
    // adding 5 at 12 gives 15 worth 160, a rate of 10.67. Testing for an opening above 0 also
    // keeps the division from meeting a zero.
    if (adjustment < 0 && stored.openingBal > 0)
        value = db::roundAmount(stored.stockAmount * quantity / stored.openingBal);
    else
        value = db::roundHalfEven(stored.stockAmount + db::roundAmount(adjustment * rate), 4);
    return {quantity, quantity != 0 ? value / quantity : rate, value};
}

int UpdateOpeningStock(db::Connection& c, qint64 sessionId, qint64 productId,
                       const OpeningStock& o) {
    return c.execute(
        QStringLiteral("UPDATE StockBalances SET OpeningBal = ?, StockIn = ?, StockOut = ?, "
                       "StockRate = ?, StockAmount = ? WHERE SessionID = ? AND ProductID = ?"),
        {o.openingBal, o.stockIn(), o.stockOut(), o.stockRate, o.stockAmount(), sessionId,
         productId});
}

void WriteOpeningStock(db::Connection& c, qint64 sessionId, qint64 productId,
                       const OpeningStock& o) {
    // The insert runs only when the update found no row, so a product that has one gets no second.
    if (UpdateOpeningStock(c, sessionId, productId, o) > 0)
        return;
    c.execute(QStringLiteral(
                  "INSERT INTO StockBalances (SessionID, ProductID, OpeningBal, StockIn, StockOut, "
                  "StockRate, StockAmount) VALUES (?, ?, ?, ?, ?, ?, ?)"),
              {sessionId, productId, o.openingBal, o.stockIn(), o.stockOut(), o.stockRate,
               o.stockAmount()});
}

StoredOpening ReadStoredOpening(db::Connection& c, qint64 sessionId, qint64 productId) {
    db::RecordSet rs = c.query(QStringLiteral("SELECT SUM(OpeningBal) AS OpeningBal, "
                                              "SUM(StockAmount) AS StockAmount FROM StockBalances "
                                              "WHERE SessionID = ? AND ProductID = ?"),
                               {sessionId, productId});
    rs.moveFirst();
    // A SUM over no rows is null, which reads as 0 here.
    const auto figure = [&rs](const QString& field) {
        return rs.eof() || rs.isNull(field) ? 0.0 : db::roundHalfEven(rs.number(field), 4);
    };
    return {figure(QStringLiteral("OpeningBal")), figure(QStringLiteral("StockAmount"))};
}

void RefuseShortOpenings(db::Connection& c, qint64 sessionId,
                         const QList<std::pair<qint64, QString>>& lowered) {
    if (lowered.isEmpty())
        return;
    QList<qint64> products;
    for (const auto& product : lowered)
        products << product.first;
    const QHash<qint64, double> stock =
        inventory_master::GetSessionStockQtys(c, static_cast<int>(sessionId), products);
    // Quantities are kept to 4 decimals, so half of the last one is allowed for floating-point
    // residue: -0.00001 passes, -0.0001 is refused. A product absent from the result counts as 0
    // and passes.
    for (const auto& [product, title] : lowered)
        if (stock.value(product) < -0.00005)
            throw db::SaveRefused(
                QStringLiteral("There is InSufficent Stock Qty For This Product [ %1 ]\nIts "
                               "Opening Stock Can't Be Lowered Below What Its Documents Have "
                               "Taken Out.")
                    .arg(title.trimmed()));
}

} // namespace stock
