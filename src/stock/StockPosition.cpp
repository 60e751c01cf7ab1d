#include "stock/StockPosition.h"

#include "platform/db/Connection.h"
#include "platform/db/RecordSet.h"

namespace stock {

db::Statement StockPositionStatement(const StockFilter& f) {
    // The session whose opening counts, and the movements' session: the chosen one, or the
    // earliest opening and every session's movements.
    const QString openingSession = f.session > 0 ? QStringLiteral("?")
                                                 : QStringLiteral("(SELECT MIN(SessionID) FROM SessionInfo)");
    const QString movementSession = f.session > 0 ? QStringLiteral(" AND l.SessionID = ?") : QString();
    const QVariantList sessionValue = f.session > 0 ? QVariantList{f.session} : QVariantList{};
    const QDate dayAfter = f.to.addDays(1);
    const QString opening = f.values ? QStringLiteral("b.StockAmount") : QStringLiteral("b.OpeningBal");
    const QString in = f.values ? QStringLiteral("l.InAmount") : QStringLiteral("l.InQuantity");
    const QString out = f.values ? QStringLiteral("l.OutAmount") : QStringLiteral("l.OutQuantity");

    db::Statement s(QStringLiteral(
        "SELECT p.ProductID, p.ProductCode, p.ProductTitle, "
        "COALESCE(SUM(u.Opening), 0) AS Opening, COALESCE(SUM(u.StockIn), 0) AS StockIn, "
        "COALESCE(SUM(u.StockOut), 0) AS StockOut, "
        "COALESCE(SUM(u.Opening), 0) + COALESCE(SUM(u.StockIn), 0) - COALESCE(SUM(u.StockOut), 0) AS Ending "
        "FROM gen_ProductsInfo p LEFT OUTER JOIN ("));
    s.add(QStringLiteral("SELECT b.ProductID, COALESCE(%1, 0) AS Opening, 0 AS StockIn, 0 AS StockOut "
                         "FROM StockBalances b WHERE b.SessionID = ")
                  .arg(opening) +
              openingSession,
          sessionValue);
    s.add(QStringLiteral(" UNION ALL SELECT l.ProductID, %1 - %2, 0, 0 "
                         "FROM vw_ProductPurchaseSalesLedger l WHERE l.SalesDate < ?")
                  .arg(in, out) +
              movementSession,
          QVariantList{f.from} + sessionValue);
    s.add(QStringLiteral(" UNION ALL SELECT l.ProductID, 0, %1, %2 "
                         "FROM vw_ProductPurchaseSalesLedger l WHERE l.SalesDate >= ? AND l.SalesDate < ?")
                  .arg(in, out) +
              movementSession,
          QVariantList{f.from, dayAfter} + sessionValue);
    s.add(QStringLiteral(") u ON u.ProductID = p.ProductID WHERE 0 = 0"));
    const auto narrow = [&s](qint64 value, const char* column) {
        if (value > 0)
            s.add(QStringLiteral(" AND p.%1 = ?").arg(QLatin1String(column)), {value});
    };
    narrow(f.group, "GroupID");
    narrow(f.category, "CategoryID");
    narrow(f.product, "ProductID");
    narrow(f.company, "CompanyID");
    s.add(QStringLiteral(" GROUP BY p.ProductID, p.ProductCode, p.ProductTitle"));
    if (f.onlyWithRows)
        s.add(QStringLiteral(" HAVING COUNT(u.ProductID) > 0"));
    s.add(QStringLiteral(" ORDER BY p.ProductID"));
    return s;
}

QList<StockPositionRow> StockPosition(db::Connection& c, const StockFilter& filter) {
    QList<StockPositionRow> out;
    db::RecordSet rows = c.query(StockPositionStatement(filter));
    for (rows.moveFirst(); !rows.eof(); rows.moveNext())
        out << StockPositionRow{rows.value(QStringLiteral("ProductID")).toLongLong(),
                                rows.number(QStringLiteral("Opening")), rows.number(QStringLiteral("StockIn")),
                                rows.number(QStringLiteral("StockOut")), rows.number(QStringLiteral("Ending"))};
    return out;
}

} // namespace stock
