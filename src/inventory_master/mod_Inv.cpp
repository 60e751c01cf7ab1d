/*
 * Keeps the stock ledger of documents and works out stock figures from it. The writing functions
 * delete or insert data_StockInfo rows for one document. The quantity and value look-ups share one
 * statement builder and differ only in the column names they pass, so a change to the builder
 * affects both figures. Sums go through storedAmount before they are used, which keeps binary
 * fractions out of the results. The average rate and the voucher number look-up run queries of
 * their own.
 */
#include "inventory_master/mod_Inv.h"

#include "inventory_master/DocumentKinds.h"

#include "platform/db/Connection.h"
#include "platform/db/RecordSet.h"
#include "platform/db/Rounding.h"
#include "platform/db/Statement.h"

namespace inventory_master {

namespace {

// A kind found in the list decides alone by movesStock; the manufacturing codes are tried only for
// a type the list does not know.
bool isStockType(const QString& stockType) {
    if (const DocumentKind* kind = FindDocumentKind(stockType))
        return kind->movesStock();
    for (const char* code : kManufacturingStockTypes)
        if (stockType.compare(QLatin1String(code), Qt::CaseInsensitive) == 0)
            return true;
    return false;
}

// A sum of stored amounts (4 decimals each) as the exact sum: SQLite adds them as binary
// fractions, PostgreSQL as decimals, and both then give the same figure.
double storedAmount(const QVariant& sum) {
    // A null sum, as SUM gives over no rows, converts to 0. A binary sum such as 0.1 + 0.2 =
    // 0.30000000000000004 comes back as 0.3.
    return db::roundHalfEven(sum.toDouble(), 4);
}

// The stock look-up of quantity or value for the products the condition `products` names (its
// values after the others): `opening` is the StockBalances column, `in` and `out` the columns of
// the two directions, `before` a day the movements must come before (none: every one of the
// session). One row per product of the view: its opening part (empty without an opening row) and
// its movement part from the day totals of the session; an empty part counts as 0.
db::Statement stockPartsStatement(int sessionID, const QDate& before, const char* opening,
                                  const char* in, const char* out, const db::Statement& products) {
    // The column names are put into the text with arg because a placeholder can stand only for a
    // value; they must therefore come from literals in the code, never from input. The values are
    // bound by position, so their order follows the text: the session for the opening part, the
    // session for the movements, then the day, then the product values.
    db::Statement s(
        QStringLiteral(
            "SELECT p.ProductID, "
            "(SELECT SUM(sb.%1) FROM StockBalances sb "
            "WHERE sb.SessionID = ? AND sb.ProductID = p.ProductID) AS Opening, "
            "(SELECT COALESCE(SUM(t.%2), 0) - COALESCE(SUM(t.%3), 0) FROM vw_StockDayTotals t "
            "WHERE t.SessionID = ? AND t.ProductID = p.ProductID")
            .arg(QLatin1String(opening), QLatin1String(in), QLatin1String(out)),
        {sessionID, sessionID});
    // Added while the movement subquery is still open, so the day limits the movements and not the
    // opening part. An invalid date, as QDate() is, leaves the condition out.
    if (before.isValid())
        s.add(QStringLiteral(" AND t.StockDate < ?"), {before});
    // Closes the movement subquery; what is added from here on filters the products of the outer
    // query, which is why `products` must come last and name its column through p.
    s.add(QStringLiteral(") AS Movement FROM vw_ProductsInfo p WHERE 0 = 0"));
    s.add(products);
    return s;
}

db::RecordSet stockParts(db::Connection& connection, int sessionID, const QDate& before,
                         const char* opening, const char* in, const char* out,
                         const db::Statement& products) {
    return connection.query(stockPartsStatement(sessionID, before, opening, in, out, products));
}

// Works on the current row of `parts`. An opening of 10.5 and a movement of -3.25 give 7.25; an
// empty opening counts as 0 and gives -3.25. The sum is rounded again because adding two rounded
// doubles can bring a binary remainder back.
double stockOfParts(const db::RecordSet& parts) {
    return db::roundHalfEven(storedAmount(parts.value(QStringLiteral("Opening"))) +
                                 storedAmount(parts.value(QStringLiteral("Movement"))),
                             4);
}

// Shared by the quantity and value look-ups. A product in the view gives a figure even without
// opening or movements, namely 0; an empty optional can come only from the fallback below.
std::optional<double> openingStock(db::Connection& connection, int sessionID, qint64 productID,
                                   const QDate& stockDate, bool wholeSession, const char* opening,
                                   const char* in, const char* out) {
    const db::RecordSet stock =
        stockParts(connection, sessionID, wholeSession ? QDate() : stockDate, opening, in, out,
                   db::Statement(QStringLiteral(" AND p.ProductID = ?"), {productID}));
    if (!stock.isEmpty())
        return stockOfParts(stock);

    // A product the view does not hold: the first opening row alone.
    const QVariant first = connection.scalar(
        QStringLiteral("SELECT %1 FROM StockBalances WHERE SessionID = ? AND ProductID = ? "
                       "ORDER BY StockBalancesID LIMIT 1")
            .arg(QLatin1String(opening)),
        {sessionID, productID});
    // Null stands both for no opening row and for a first row whose column is empty; later opening
    // rows are not tried.
    if (first.isNull())
        return std::nullopt;
    return storedAmount(first);
}

} // namespace

void DeleteStockEntries(db::Connection& connection, qint64 documentID, int sessionID,
                        const QString& stockType) {
    // Returns before a statement is sent, so a caller may pass the type of a document that moves
    // no stock.
    if (!isStockType(stockType))
        return;
    connection.execute(QStringLiteral("DELETE FROM data_StockInfo "
                                      "WHERE VoucherID = ? AND SessionID = ? AND Type = ?"),
                       {documentID, sessionID, stockType});
}

void AddStockEntry(db::Connection& connection, const QDate& stockDate, int sessionID,
                   qint64 dailyBalancesID, qint64 productID, bool isStockIn, double quantity,
                   double unitCost, double amount, qint64 documentID, const QString& stockType) {
    // InCost and OutCost are left out of the column list, unlike in AddDocumentStockEntries. An
    // out row of 5 for an amount of 100 stores StockOut 5 and OutAmount 100, with 0 in StockIn and
    // InAmount.
    connection.execute(
        QStringLiteral(
            "INSERT INTO data_StockInfo (StockDate, SessionID, DailyBalancesID, ProductID, "
            "StockIn, StockOut, UnitCost, InAmount, OutAmount, VoucherID, Type) "
            "VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        {stockDate, sessionID, dailyBalancesID, productID, isStockIn ? quantity : 0.0,
         isStockIn ? 0.0 : quantity, unitCost, isStockIn ? amount : 0.0, isStockIn ? 0.0 : amount,
         documentID, stockType});
}

void AddDocumentStockEntries(db::Connection& connection, const QDate& stockDate, int sessionID,
                             const QList<StockEntry>& entries, qint64 documentID,
                             const QString& stockType) {
    QVariantList values;
    values.reserve(entries.size() * 13);
    for (const StockEntry& e : entries) {
        // Only an absent cost falls back to the amount; a cost given as 0 is stored as 0.
        const double cost = e.cost.value_or(e.amount);
        // Thirteen values per entry, in the order of the placeholders below. `stockDate` goes in
        // twice: first as the row's own date, then as the day the subquery looks up in
        // DailyBalances. The costs come last, as in the column list. A change to the columns must
        // be made in the reserve, here, in both texts and in the count 13 together.
        values << stockDate << sessionID << stockDate << e.productID
               << (e.isStockIn ? e.quantity : 0.0) << (e.isStockIn ? 0.0 : e.quantity) << e.unitCost
               << (e.isStockIn ? e.amount : 0.0) << (e.isStockIn ? 0.0 : e.amount) << documentID
               << stockType << (e.isStockIn ? cost : 0.0) << (e.isStockIn ? 0.0 : cost);
    }
    connection.insertRows(
        QStringLiteral("INSERT INTO data_StockInfo (StockDate, SessionID, DailyBalancesID, "
                       "ProductID, StockIn, StockOut, UnitCost, InAmount, OutAmount, VoucherID, "
                       "Type, InCost, OutCost) VALUES "),
        QStringLiteral("(?, ?, COALESCE((SELECT DailyBalancesId FROM DailyBalances WHERE "
                       "DailyDate = ?), 0), ?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"),
        13, values);
}

std::optional<double> GetOpeningStockQty(db::Connection& connection, int sessionID,
                                         qint64 productID, const QDate& stockDate,
                                         bool wholeSession) {
    return openingStock(connection, sessionID, productID, stockDate, wholeSession, "OpeningBal",
                        "StockIn", "StockOut");
}

void ReadSessionStockQtys(db::Connection& connection, int sessionID,
                          const QList<qint64>& productIDs,
                          std::function<void(const QHash<qint64, double>&)> use) {
    // `use` is still called, with an empty hash, so a check the caller makes there also runs for a
    // document without products. Here it runs at once, not later.
    if (productIDs.isEmpty()) {
        use({});
        return;
    }
    QVariantList ids;
    for (const qint64 id : productIDs)
        ids << id;
    db::Statement products;
    products.addIn(QStringLiteral("p.ProductID"), ids);
    // The read may be answered after this function has returned, so the callback owns `use` by
    // move. Whatever `use` itself captures by reference must live until the read is delivered.
    connection.queryLater(
        stockPartsStatement(sessionID, QDate(), "OpeningBal", "StockIn", "StockOut", products),
        [use = std::move(use)](db::RecordSet parts) {
            // A product the view lacks has no row and so no key. Callers must test with contains,
            // since QHash::value would return 0 for it, the same as for a product without stock.
            QHash<qint64, double> stock;
            for (; !parts.eof(); parts.moveNext())
                stock.insert(parts.integer(QStringLiteral("ProductID")), stockOfParts(parts));
            use(stock);
        });
}

QHash<qint64, double> GetSessionStockQtys(db::Connection& connection, int sessionID,
                                          const QList<qint64>& productIDs) {
    QHash<qint64, double> stock;
    ReadSessionStockQtys(connection, sessionID, productIDs,
                         [&stock](const QHash<qint64, double>& read) { stock = read; });
    // Has the waiting read delivered before the return. Without it `stock` could go back empty,
    // and the callback would later write through a reference to a local that is gone.
    connection.sendPending();
    return stock;
}

std::optional<double> GetOpeningStockAmount(db::Connection& connection, int sessionID,
                                            qint64 productID, const QDate& stockDate,
                                            bool wholeSession) {
    return openingStock(connection, sessionID, productID, stockDate, wholeSession, "StockAmount",
                        "InAmount", "OutAmount");
}

std::optional<double> GetAverageSaleRate(db::Connection& connection, int sessionID,
                                         qint64 productID) {
    // The opening part and the line part of the session, each with the number of its rows, so
    // that a part without rows (absent) is told from a part whose rate is empty. The line part
    // from the maintained figures of the session's lines (vw_ProductRateTotals), a row or two
    // however many lines the product has.
    db::RecordSet parts = connection.query(
        QStringLiteral(
            "SELECT o.OpeningRows, o.OpeningQty, o.OpeningAmount, "
            "l.LineRows, l.RateSum, l.Rates FROM "
            "(SELECT COUNT(*) AS OpeningRows, SUM(OpeningBal) AS OpeningQty, "
            "SUM(StockAmount) AS OpeningAmount FROM StockBalances "
            "WHERE SessionID = ? AND ProductID = ?) o CROSS JOIN "
            "(SELECT COALESCE(SUM(LineRows), 0) AS LineRows, SUM(RateSum) / 10000.0 AS RateSum, "
            "COALESCE(SUM(Rates), 0) AS Rates FROM vw_ProductRateTotals "
            "WHERE SessionID = ? AND ProductID = ?) l"),
        {sessionID, productID, sessionID, productID});
    // Both subqueries are aggregates without GROUP BY, so each gives exactly one row even when
    // nothing matches, and the cross join gives one row to read.
    const bool hasOpening = parts.integer(QStringLiteral("OpeningRows")) > 0;
    const bool hasLines = parts.integer(QStringLiteral("LineRows")) > 0;

    if (hasOpening || hasLines) {
        std::optional<double> openingRate;
        const double openingQty = storedAmount(parts.value(QStringLiteral("OpeningQty")));
        // The quantity must be above 0, which also prevents a division by zero. An opening of 10
        // worth 255 gives the rate 25.5; a null amount gives no rate instead of a rate of 0.
        if (openingQty > 0 && !parts.isNull(QStringLiteral("OpeningAmount")))
            openingRate = db::roundAmount(
                storedAmount(parts.value(QStringLiteral("OpeningAmount"))) / openingQty);
        std::optional<double> lineRate;
        const qint64 rates = parts.integer(QStringLiteral("Rates"));
        // Divides by the number of rates, not by the number of lines. A stored RateSum of 900000
        // leaves the query as 90, and over 3 rates gives 30.
        if (rates > 0)
            lineRate =
                storedAmount(parts.value(QStringLiteral("RateSum"))) / static_cast<double>(rates);
        // With an opening rate of 25.5 and a line rate of 30 the result is 27.75, whatever the
        // quantities; the mean is not rounded here.
        if (openingRate && lineRate)
            return (*openingRate + *lineRate) / 2;
        return openingRate.value_or(lineRate.value_or(0.0));
    }

    // Nothing of the product in the session: the rate of its latest line of any session.
    const QVariant latest = connection.scalar(
        QStringLiteral("SELECT d.UnitRate FROM data_SalesDetail d "
                       "INNER JOIN data_SalesInfo s ON s.SalesID = d.SalesID "
                       "WHERE d.ProductID = ? ORDER BY d.SalesDetailID DESC LIMIT 1"),
        {productID});
    // Null both when the product has no line and when its latest line has an empty rate; an
    // earlier line is not tried.
    if (latest.isNull())
        return std::nullopt;
    return storedAmount(latest);
}

qint64 GetSalesIDByVoucherNo(db::Connection& connection, qint64 salesVNo, int sessionID,
                             const QString& stockType) {
    // Should several documents share the number, session and type, the order makes the lowest
    // SalesID the answer each time.
    const QVariant id = connection.scalar(
        QStringLiteral(
            "SELECT SalesID FROM data_SalesInfo "
            "WHERE SalesVNo = ? AND SessionID = ? AND Type = ? ORDER BY SalesID LIMIT 1"),
        {salesVNo, sessionID, stockType});
    return id.isNull() ? 0 : id.toLongLong();
}

} // namespace inventory_master
