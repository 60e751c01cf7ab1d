#include "stock/OpeningStock.h"

#include "inventory_master/mod_Inv.h"
#include "platform/db/Connection.h"
#include "platform/db/Rounding.h"

#include <QHash>

#include <cmath>

namespace stock {

double OpeningStock::stockAmount() const {
    return db::roundAmount(openingBal * stockRate);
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
    if (UpdateOpeningStock(c, sessionId, productId, o) > 0)
        return;
    c.execute(QStringLiteral(
                  "INSERT INTO StockBalances (SessionID, ProductID, OpeningBal, StockIn, StockOut, "
                  "StockRate, StockAmount) VALUES (?, ?, ?, ?, ?, ?, ?)"),
              {sessionId, productId, o.openingBal, o.stockIn(), o.stockOut(), o.stockRate,
               o.stockAmount()});
}

double StoredOpeningBal(db::Connection& c, qint64 sessionId, qint64 productId) {
    return c
        .scalar(QStringLiteral("SELECT COALESCE(SUM(OpeningBal), 0) FROM StockBalances "
                               "WHERE SessionID = ? AND ProductID = ?"),
                {sessionId, productId}, 0.0)
        .toDouble();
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
    for (const auto& [product, title] : lowered)
        if (stock.value(product) < -0.00005)
            throw db::SaveRefused(
                QStringLiteral("There is InSufficent Stock Qty For This Product [ %1 ]\nIts "
                               "Opening Stock Can't Be Lowered Below What Its Documents Have "
                               "Taken Out.")
                    .arg(title.trimmed()));
}

} // namespace stock
