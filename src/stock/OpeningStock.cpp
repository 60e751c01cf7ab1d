#include "stock/OpeningStock.h"

#include "platform/db/Connection.h"
#include "platform/db/Rounding.h"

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

} // namespace stock
