#include "stock/StockPosition.h"

#include "platform/db/Connection.h"
#include "platform/db/RecordSet.h"

namespace stock {

db::Statement StockSumsStatement(const StockFilter& f) {
    // The session whose opening counts, and the movements' session: the chosen one, or the
    // earliest opening and every session's movements.
    const QString openingSession = f.session > 0
                                       ? QStringLiteral("?")
                                       : QStringLiteral("(SELECT MIN(SessionID) FROM SessionInfo)");
    const QVariantList sessionValue = f.session > 0 ? QVariantList{f.session} : QVariantList{};
    // The chosen session, product and brand company narrow every part of the union, and so do
    // the products a piece lists: their rows are found through the keys by product.
    const auto narrowed = [&f, &sessionValue](db::Statement& s, const QString& alias,
                                              bool withSession) {
        if (withSession && f.session > 0)
            s.add(QStringLiteral(" AND %1.SessionID = ?").arg(alias), sessionValue);
        if (f.product > 0)
            s.add(QStringLiteral(" AND %1.ProductID = ?").arg(alias), {f.product});
        if (!f.products.isEmpty())
            s.addIn(alias + QStringLiteral(".ProductID"), f.products);
        if (f.company > 0)
            s.add(QStringLiteral(" AND %1.ProductID IN (SELECT ProductID FROM gen_ProductsInfo "
                                 "WHERE CompanyID = ?)")
                      .arg(alias),
                  {f.company});
    };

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

    // The movements from their day totals (one row per session, product and day, in whole
    // ten-thousandths), never the movements themselves and their documents: a product's sums
    // read its days. The days before the period count as opening, the period's as in and out;
    // the days after it are never read (nor the undated movements' 9999-12-31). A statement
    // that reads outside a save, as every report and stock window does, sees every movement
    // folded into the totals already.
    const QDate end = f.to.addDays(1);
    const bool period = f.from.isValid() && end.isValid() && end > f.from;
    // At cost, the values are those with which the movements moved the stock at cost, the
    // ledger's inventory's; otherwise the documents' own amounts.
    const QString in = f.atCost ? QStringLiteral("t.InCost") : QStringLiteral("t.InAmount");
    const QString out = f.atCost ? QStringLiteral("t.OutCost") : QStringLiteral("t.OutAmount");
    const QString openingValue = QStringLiteral("%1 - %2").arg(in, out);
    const auto days = [&](const QString& sums, const QString& columns, const QString& range,
                          const QVariantList& values) {
        s.add(QStringLiteral(" UNION ALL SELECT m.ProductID, %1 FROM (SELECT t.ProductID, %2 FROM "
                             "StockDayTotals t WHERE %3")
                  .arg(columns, sums, range),
              values);
        narrowed(s, QStringLiteral("t"), true);
        s.add(QStringLiteral(" GROUP BY t.ProductID) m"));
    };
    if (db::current().engine() == db::Engine::SQLite) {
        // SQLite sums the days before the period and the period's apart, each sum over the days
        // it counts: one pass choosing a side for each of six sums at every day costs it twice
        // as much as the two.
        days(QStringLiteral("SUM(t.StockIn - t.StockOut) / 10000.0 AS Quantity, SUM(%1) / "
                            "10000.0 AS Amount")
                 .arg(openingValue),
             QStringLiteral("m.Quantity, m.Amount, 0, 0, 0, 0"), QStringLiteral("t.StockDate < ?"),
             {f.from});
        if (period)
            days(QStringLiteral("SUM(t.StockIn) / 10000.0 AS StockIn, SUM(t.StockOut) / 10000.0 "
                                "AS StockOut, SUM(%1) / 10000.0 AS InAmount, SUM(%2) / 10000.0 "
                                "AS OutAmount")
                     .arg(in, out),
                 QStringLiteral("0, 0, m.StockIn, m.StockOut, m.InAmount, m.OutAmount"),
                 QStringLiteral("t.StockDate >= ? AND t.StockDate < ?"), {f.from, end});
    } else {
        // PostgreSQL reads the period's days and the days before it in one pass: two passes
        // would read the session's days twice, which costs it more than choosing a side.
        QStringList sums;
        QVariantList values;
        const auto sum = [&](const char* side, const QString& what, const char* name) {
            sums << QStringLiteral("SUM(CASE WHEN t.StockDate %1 ? THEN %2 ELSE 0 END) / 10000.0 "
                                   "AS %3")
                        .arg(QLatin1String(side), what, QLatin1String(name));
            values << f.from;
        };
        sum("<", QStringLiteral("t.StockIn - t.StockOut"), "Quantity");
        sum("<", openingValue, "Amount");
        sum(">=", QStringLiteral("t.StockIn"), "StockIn");
        sum(">=", QStringLiteral("t.StockOut"), "StockOut");
        sum(">=", in, "InAmount");
        sum(">=", out, "OutAmount");
        days(sums.join(QStringLiteral(", ")),
             QStringLiteral("m.Quantity, m.Amount, m.StockIn, m.StockOut, m.InAmount, m.OutAmount"),
             QStringLiteral("t.StockDate < ?"), values << (period ? end : f.from));
    }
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
    AddPieceConditions(s, f, alias);
}

void AddPieceConditions(db::Statement& s, const StockFilter& f, const QString& alias) {
    if (!f.products.isEmpty())
        s.addIn(alias + QStringLiteral(".ProductID"), f.products);
    s.addNotIn(alias + QStringLiteral(".ProductID"), f.excluded);
}

QVector<db::Statement>
ProductPieces(db::Connection& connection, db::Statement ordered, qsizetype count,
              const StockFilter& filter,
              const std::function<db::Statement(const StockFilter&)>& statement) {
    ordered.add(QStringLiteral(" LIMIT ?"), {count + 1});
    QVariantList first;
    db::RecordSet rs = connection.query(ordered.sql, ordered.params);
    for (rs.moveFirst(); !rs.eof(); rs.moveNext())
        first << rs.value(0);
    if (first.size() <= count)
        return {};
    first.removeLast();
    StockFilter head = filter;
    head.products = first;
    StockFilter rest = filter;
    rest.excluded = first;
    return {statement(head), statement(rest)};
}

db::Statement LatestPurchasesStatement(qint64 session, const StockFilter& f) {
    // SQLite finds each product's last purchase line by walking the product's lines from the
    // newest (ix_SalesDetail_Product) to the first of a purchase: a few lines a product.
    // PostgreSQL would hash every line to join the line found back to it, and a LATERAL walk
    // of every product is priced so high without the columns' statistics that compiling it costs
    // more than the grouped pass over the purchase lines it keeps there; the few products a
    // piece lists are walked as on SQLite, a walk priced below the server's compile threshold.
    // There the session is a condition of the document's join, a line of another session's
    // document giving a row without values: a filter on the session would have the server take
    // the rows for a handful without statistics and compare every product with every row of
    // them.
    const QString lastPurchaseLine = QStringLiteral(
        "SELECT ld.SalesDetailID FROM data_SalesDetail ld INNER JOIN data_SalesInfo li ON "
        "li.SalesID = ld.SalesID WHERE ld.ProductID = gp.ProductID AND li.Type = 'PURCHASE' ORDER "
        "BY ld.SalesDetailID DESC LIMIT 1");
    db::Statement s;
    if (db::current().engine() == db::Engine::PostgreSQL) {
        s.add(QStringLiteral(
            "SELECT gp.ProductID, pa.PartyTitle, CASE WHEN lp.SalesID IS NULL THEN NULL ELSE "
            "sd.Quantity END AS Quantity, CASE WHEN lp.SalesID IS NULL THEN NULL ELSE sd.UnitRate "
            "END AS UnitRate FROM "));
        if (!f.products.isEmpty()) {
            s.add(QStringLiteral("gen_ProductsInfo gp CROSS JOIN LATERAL (%1) last INNER JOIN "
                                 "data_SalesDetail sd ON sd.SalesDetailID = last.SalesDetailID")
                      .arg(lastPurchaseLine));
        } else {
            s.add(QStringLiteral(
                "(SELECT ld.ProductID, MAX(ld.SalesDetailID) AS LastLineID FROM data_SalesDetail "
                "ld INNER JOIN data_SalesInfo li ON li.SalesID = ld.SalesID WHERE li.Type = "
                "'PURCHASE'"));
            if (f.product > 0)
                s.add(QStringLiteral(" AND ld.ProductID = ?"), {f.product});
            s.add(QStringLiteral(
                " GROUP BY ld.ProductID) last INNER JOIN data_SalesDetail sd ON sd.SalesDetailID = "
                "last.LastLineID INNER JOIN gen_ProductsInfo gp ON gp.ProductID = sd.ProductID"));
        }
        s.add(QStringLiteral(" LEFT OUTER JOIN data_SalesInfo lp ON lp.SalesID = sd.SalesID AND "
                             "lp.SessionID = ? LEFT OUTER JOIN gen_PartiesInfo pa ON pa.PartyID = "
                             "lp.PartyID WHERE 0 = 0"),
              {session});
    } else {
        s.add(QStringLiteral(
                  "SELECT gp.ProductID, pa.PartyTitle, sd.Quantity, sd.UnitRate FROM "
                  "gen_ProductsInfo gp INNER JOIN data_SalesDetail sd ON sd.SalesDetailID = (%1)")
                  .arg(lastPurchaseLine));
        s.add(QStringLiteral(
                  " INNER JOIN data_SalesInfo lp ON lp.SalesID = sd.SalesID LEFT OUTER JOIN "
                  "gen_PartiesInfo pa ON pa.PartyID = lp.PartyID WHERE lp.SessionID = ?"),
              {session});
    }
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
