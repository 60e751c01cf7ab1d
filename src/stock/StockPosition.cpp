#include "stock/StockPosition.h"

#include "platform/db/Connection.h"
#include "platform/db/RecordSet.h"

namespace stock {

namespace {

// Where the movements are read, with the columns of their day, quantities and values.
struct MovementSource {
    QString view;
    QString day;
    QString in;
    QString out;
    QString inValue;
    QString outValue;
};

MovementSource movementsOf(const StockFilter& f) {
    if (f.atCost)
        return {QStringLiteral("vw_ProductWiseCost"),
                QStringLiteral("StockDate"),
                QStringLiteral("StockIn"),
                QStringLiteral("StockOut"),
                QStringLiteral("InAmount"),
                QStringLiteral("CostAmount")};
    return {QStringLiteral("vw_ProductPurchaseSalesLedger"),
            QStringLiteral("SalesDate"),
            QStringLiteral("InQuantity"),
            QStringLiteral("OutQuantity"),
            QStringLiteral("InAmount"),
            QStringLiteral("OutAmount")};
}

} // namespace

db::Statement StockSumsStatement(const StockFilter& f) {
    // The session whose opening counts, and the movements' session: the chosen one, or the
    // earliest opening and every session's movements.
    const QString openingSession = f.session > 0
                                       ? QStringLiteral("?")
                                       : QStringLiteral("(SELECT MIN(SessionID) FROM SessionInfo)");
    const QVariantList sessionValue = f.session > 0 ? QVariantList{f.session} : QVariantList{};
    // The chosen session, product and brand company narrow every part of the union.
    const auto narrowed = [&f, &sessionValue](db::Statement& s, const QString& alias,
                                              bool withSession) {
        if (withSession && f.session > 0)
            s.add(QStringLiteral(" AND %1.SessionID = ?").arg(alias), sessionValue);
        if (f.product > 0)
            s.add(QStringLiteral(" AND %1.ProductID = ?").arg(alias), {f.product});
        if (f.company > 0)
            s.add(QStringLiteral(" AND %1.ProductID IN (SELECT ProductID FROM gen_ProductsInfo "
                                 "WHERE CompanyID = ?)")
                      .arg(alias),
                  {f.company});
    };
    const MovementSource m = movementsOf(f);

    db::Statement s(QStringLiteral(
        "SELECT u.ProductID, SUM(u.Opening) AS Opening, SUM(u.OpeningValue) AS OpeningValue, "
        "SUM(u.StockIn) AS StockIn, SUM(u.StockOut) AS StockOut, SUM(u.InValue) AS InValue, "
        "SUM(u.OutValue) AS OutValue FROM ("));
    if (f.positiveOpeningsOnly)
        s.add(QStringLiteral(
                  "SELECT b.ProductID, SUM(COALESCE(b.OpeningBal, 0)) AS Opening, "
                  "SUM(COALESCE(b.StockAmount, 0)) AS OpeningValue, 0 AS StockIn, 0 AS StockOut, "
                  "0 AS InValue, 0 AS OutValue FROM StockBalances b WHERE b.SessionID = ") +
                  openingSession,
              sessionValue);
    else
        s.add(QStringLiteral(
                  "SELECT b.ProductID, COALESCE(b.OpeningBal, 0) AS Opening, "
                  "COALESCE(b.StockAmount, 0) AS OpeningValue, 0 AS StockIn, 0 AS StockOut, "
                  "0 AS InValue, 0 AS OutValue FROM StockBalances b WHERE b.SessionID = ") +
                  openingSession,
              sessionValue);
    narrowed(s, QStringLiteral("b"), false);
    if (f.positiveOpeningsOnly)
        s.add(QStringLiteral(" GROUP BY b.ProductID HAVING SUM(COALESCE(b.OpeningBal, 0)) > 0"));
    s.add(QStringLiteral(" UNION ALL SELECT l.ProductID, l.%1 - l.%2, l.%3 - l.%4, 0, 0, 0, 0 FROM "
                         "%5 l WHERE l.%6 < ?")
              .arg(m.in, m.out, m.inValue, m.outValue, m.view, m.day),
          {f.from});
    narrowed(s, QStringLiteral("l"), true);
    s.add(QStringLiteral(" UNION ALL SELECT l.ProductID, 0, 0, l.%1, l.%2, l.%3, l.%4 FROM %5 l "
                         "WHERE l.%6 >= ? AND l.%6 < ?")
              .arg(m.in, m.out, m.inValue, m.outValue, m.view, m.day),
          {f.from, f.to.addDays(1)});
    narrowed(s, QStringLiteral("l"), true);
    return s.add(QStringLiteral(") u GROUP BY u.ProductID"));
}

db::Statement StockPositionStatement(const StockFilter& f) {
    const QString opening = f.values ? QStringLiteral("COALESCE(u.OpeningValue, 0)")
                                     : QStringLiteral("COALESCE(u.Opening, 0)");
    const QString in = f.values ? QStringLiteral("COALESCE(u.InValue, 0)")
                                : QStringLiteral("COALESCE(u.StockIn, 0)");
    const QString out = f.values ? QStringLiteral("COALESCE(u.OutValue, 0)")
                                 : QStringLiteral("COALESCE(u.StockOut, 0)");
    db::Statement s(
        QStringLiteral(
            "SELECT p.ProductID, p.ProductCode, p.ProductTitle, %1 AS Opening, %2 AS StockIn, "
            "%3 AS StockOut, %1 + %2 - %3 AS Ending FROM gen_ProductsInfo p LEFT OUTER JOIN (")
            .arg(opening, in, out));
    s.add(StockSumsStatement(f));
    s.add(QStringLiteral(") u ON u.ProductID = p.ProductID WHERE 0 = 0"));
    AddProductConditions(s, f, QStringLiteral("p"));
    if (f.onlyWithRows)
        s.add(QStringLiteral(" AND u.ProductID IS NOT NULL"));
    return s.add(QStringLiteral(" ORDER BY p.ProductID"));
}

void AddProductConditions(db::Statement& s, const StockFilter& f, const QString& alias) {
    const auto narrow = [&](qint64 value, const char* column) {
        if (value > 0)
            s.add(QStringLiteral(" AND %1.%2 = ?").arg(alias, QLatin1String(column)), {value});
    };
    narrow(f.group, "GroupID");
    narrow(f.category, "CategoryID");
    narrow(f.product, "ProductID");
    narrow(f.company, "CompanyID");
}

db::Statement LatestPurchasesStatement(qint64 session, const StockFilter& f) {
    // Each product's last purchase line in one grouped pass over the purchase lines, joined back
    // to that line and its document: the grouping reads every purchase line once, where a MAX
    // correlated with each line read them all again for every line.
    db::Statement s(QStringLiteral(
        "SELECT sd.ProductID, pa.PartyTitle, sd.Quantity, sd.UnitRate FROM (SELECT ld.ProductID, "
        "MAX(ld.SalesDetailID) AS LastLineID FROM data_SalesDetail ld INNER JOIN data_SalesInfo li "
        "ON li.SalesID = ld.SalesID WHERE li.Type = 'PURCHASE'"));
    if (f.product > 0)
        s.add(QStringLiteral(" AND ld.ProductID = ?"), {f.product});
    s.add(
        QStringLiteral(
            " GROUP BY ld.ProductID) lp INNER JOIN data_SalesDetail sd ON sd.SalesDetailID = "
            "lp.LastLineID "
            "INNER JOIN data_SalesInfo si ON si.SalesID = sd.SalesID "
            "INNER JOIN gen_ProductsInfo gp ON gp.ProductID = sd.ProductID "
            "LEFT OUTER JOIN gen_PartiesInfo pa ON pa.PartyID = si.PartyID WHERE si.SessionID = ?"),
        {session});
    StockFilter products = f;
    products.company = 0;
    AddProductConditions(s, products, QStringLiteral("gp"));
    return s;
}

QList<StockPositionRow> StockPosition(db::Connection& c, const StockFilter& filter) {
    QList<StockPositionRow> out;
    db::RecordSet rows = c.query(StockPositionStatement(filter));
    for (rows.moveFirst(); !rows.eof(); rows.moveNext())
        out << StockPositionRow{
            rows.value(QStringLiteral("ProductID")).toLongLong(),
            rows.number(QStringLiteral("Opening")), rows.number(QStringLiteral("StockIn")),
            rows.number(QStringLiteral("StockOut")), rows.number(QStringLiteral("Ending"))};
    return out;
}

} // namespace stock
