/*
 * Sets each product's purchases beside its sales and stock for a period of the current session.
 * One statement joins the products to three derived tables: the quantities moved, the latest
 * purchases and the stock position. The window can run it whole or as pieces, the first products
 * by title ahead of the rest; both ways go through the same builder and differ only in the filter
 * passed to it. The product conditions are shared as well, so the list that is cut into pieces
 * matches the list the report prints.
 */
#include "inventory_reports/frm_rpt_PurchaseAnalysisReport.h"

#include "frame/Settings.h"
#include "inventory_reports/panels/ProductFilterPanel.h"
#include "platform/db/Connection.h"
#include "stock/StockPosition.h"

namespace inventory_reports {

namespace {

// The session is the program's current one, as this window offers no session choice. A group,
// category or product left open becomes 0, which stands for any.
stock::StockFilter analysisFilter(const frame::ReportWindow& w) {
    return {.from = w.fromDate(),
            .to = w.toDate(),
            .session = gCurrentSessionID,
            .group = w.chosenKey(ProductFilterPanel::kGroup).value_or(0),
            .category = w.chosenKey(ProductFilterPanel::kCategory).value_or(0),
            .product = ProductFilterPanel::chosenProduct(w)};
}

// The products the report lists (alias v): the panel's, of an id above 0, those of a piece and,
// for one day, those sold on it in any session.
void addAnalysisProducts(db::Statement& s, const frame::ReportWindow& w,
                         const stock::StockFilter& filter) {
    s.add(QStringLiteral(" WHERE v.ProductID > 0"));
    ProductFilterPanel::addConditions(
        s, w, {.group = "v.GroupID", .category = "v.CategoryID", .product = "v.ProductID"});
    stock::AddPieceConditions(s, filter, QStringLiteral("v"));
    // Equal dates mean a report on one day, which is cut down to the products sold that day. A
    // longer period lists products without sales too.
    if (filter.from == filter.to) {
        s.add(QStringLiteral(
            " AND v.ProductID IN (SELECT sd.ProductID FROM data_SalesDetail sd INNER JOIN "
            "data_SalesInfo si ON si.SalesID = sd.SalesID WHERE si.Type = 'SALES'"));
        s.addWholeDays(QStringLiteral("si.SalesDate"), filter.from);
        s.add(QStringLiteral(")"));
    }
}

// The quantity sold (MaxQty) and bought (MinQty) in the period, on the session's document lines,
// by product: every line of the period read once. On PostgreSQL the few products a piece lists
// lead, each product's lines within the period's documents' keys found through the product's
// index, then each line's document by its key: without statistics the server would take the
// period's documents for one and probe every listed product's lines for each of them.
db::Statement movedStatement(const frame::ReportWindow& w, const stock::StockFilter& filter) {
    // Both branches must return the same three columns with one row per product, as the caller
    // joins either of them under one alias.
    if (db::current().engine() == db::Engine::PostgreSQL && !filter.products.isEmpty()) {
        // Gives the lowest or highest document key of the session's period as a scalar subquery.
        // With documents 120, 125 and 131 in the period, lines of keys 120 to 131 are fetched, and
        // a line of document 123 from another session is dropped later by the test on its header.
        // A period without documents gives NULL bounds, hence no lines and no row.
        const auto periodDocuments = [&](const char* value) {
            // Adding 0 makes the argument an expression, so PostgreSQL can't answer MIN or MAX by
            // walking the key's index from one end until a document of the period turns up.
            db::Statement b(QStringLiteral("(SELECT %1(b.SalesID + 0) FROM data_SalesInfo b WHERE "
                                           "b.SessionID = ?")
                                .arg(QLatin1String(value)),
                            {gCurrentSessionID});
            b.addWholeDays(QStringLiteral("b.SalesDate"), filter.from, filter.to);
            return b.add(QStringLiteral(")"));
        };
        // The CASE has no ELSE, so a product that was only bought sums to NULL in MaxQty; the
        // outer statement turns that into 0.
        db::Statement s(QStringLiteral(
            "SELECT mp.ProductID, SUM(CASE WHEN h.Type = 'SALES' THEN d.Quantity END) AS MaxQty, "
            "SUM(CASE WHEN h.Type = 'PURCHASE' THEN d.Quantity END) AS MinQty FROM "
            "gen_ProductsInfo mp CROSS JOIN LATERAL (SELECT d.SalesID, d.Quantity FROM "
            "data_SalesDetail d WHERE d.ProductID = mp.ProductID AND d.SalesID BETWEEN "));
        s.add(periodDocuments("MIN")).add(QStringLiteral(" AND ")).add(periodDocuments("MAX"));
        // OFFSET 0 keeps PostgreSQL from merging the subquery into the outer query, which holds
        // the order of the steps: product, its lines, then each line's document.
        s.add(QStringLiteral(" OFFSET 0) d CROSS JOIN LATERAL (SELECT h.Type FROM data_SalesInfo h "
                             "WHERE h.SalesID = d.SalesID AND h.Type IN ('SALES', 'PURCHASE') AND "
                             "h.SessionID = ?"),
              {gCurrentSessionID});
        // The key range is only a rough cut, so the session, type and date are tested again on
        // each document.
        s.addWholeDays(QStringLiteral("h.SalesDate"), filter.from, filter.to);
        s.add(QStringLiteral(" OFFSET 0) h WHERE 0 = 0"));
        ProductFilterPanel::addConditions(
            s, w, {.group = "mp.GroupID", .category = "mp.CategoryID", .product = "mp.ProductID"});
        s.addIn(QStringLiteral("mp.ProductID"), filter.products);
        return s.add(QStringLiteral(" GROUP BY mp.ProductID"));
    }
    db::Statement s(
        QStringLiteral("SELECT d.ProductID, SUM(CASE WHEN d.Type = 'SALES' THEN d.Quantity END) "
                       "AS MaxQty, SUM(CASE WHEN d.Type = 'PURCHASE' THEN d.Quantity END) AS "
                       "MinQty FROM vw_StockDetail d WHERE d.Type IN ('SALES', 'PURCHASE') AND "
                       "d.SessionID = ?"),
        {gCurrentSessionID});
    ProductFilterPanel::addConditions(
        s, w, {.group = "d.GroupID", .category = "d.CategoryID", .product = "d.ProductID"});
    // Without a product list the sums may cover products the report leaves out; the left join from
    // the products drops those rows.
    if (!filter.products.isEmpty())
        s.addIn(QStringLiteral("d.ProductID"), filter.products);
    s.addWholeDays(QStringLiteral("d.SalesDate"), filter.from, filter.to);
    return s.add(QStringLiteral(" GROUP BY d.ProductID"));
}

// All three tables are left joined, so a product that never moved still has its row, with 0 for
// the quantities and NULL for the party and rate of a purchase. TotalIn counts the opening as
// well: opening 20 and 5 received give 25.
db::Statement analysisStatementOf(const frame::ReportWindow& w, const stock::StockFilter& filter) {
    // The names are the shared analysis layout's: Min carries the purchases, Max the sales.
    db::Statement s(QStringLiteral(
        "SELECT v.ProductID, v.ProductCode, v.ProductTitle, Purchases.PartyTitle, "
        "Purchases.Quantity, "
        "Purchases.UnitRate, COALESCE(Moved.MinQty, 0) AS MinQty, v.UnitPrice AS MinRate, "
        "COALESCE(Moved.MaxQty, 0) AS MaxQty, v.SalePrice AS MaxRate, "
        "COALESCE(Stock.Opening + Stock.StockIn, 0) AS TotalIn, COALESCE(Stock.StockOut, 0) AS "
        "TotalOut, "
        "COALESCE(Stock.Ending, 0) AS AvailableStock FROM vw_ProductsInfo v"));
    s.add(QStringLiteral(" LEFT OUTER JOIN ("));
    // The pieces of SQL carry their bound values along and the placeholders are positional, so
    // text and values have to be added in the same order.
    s.add(movedStatement(w, filter));
    s.add(QStringLiteral(") Moved ON Moved.ProductID = v.ProductID"));
    s.add(QStringLiteral(" LEFT OUTER JOIN ("));
    s.add(stock::LatestPurchasesStatement(gCurrentSessionID, filter));
    s.add(QStringLiteral(") Purchases ON Purchases.ProductID = v.ProductID LEFT OUTER JOIN ("));
    s.add(stock::StockPositionStatement(filter));
    s.add(QStringLiteral(") Stock ON Stock.ProductID = v.ProductID"));
    addAnalysisProducts(s, w, filter);
    return s.add(QStringLiteral(" ORDER BY v.ProductTitle, v.ProductID"));
}

db::Statement analysisStatement(const frame::ReportWindow& w) {
    return analysisStatementOf(w, analysisFilter(w));
}

} // namespace

// Lets a first page appear before the whole list is read. The query for the product order and the
// callback that builds each piece start from the same filter; the callback gets it back narrowed
// to the products of its piece.
QVector<db::Statement> PurchaseAnalysisPieces(const frame::ReportWindow& w,
                                              qsizetype firstProducts) {
    const stock::StockFilter filter = analysisFilter(w);
    // The alias has to be v, since the shared conditions are written for it.
    db::Statement ordered(QStringLiteral("SELECT v.ProductID FROM gen_ProductsInfo v"));
    addAnalysisProducts(ordered, w, filter);
    // Must stay the same order as in the full statement, or the pieces read one after the other
    // would not give the sequence of the whole report.
    ordered.add(QStringLiteral(" ORDER BY v.ProductTitle, v.ProductID"));
    return stock::ProductPieces(
        db::current(), ordered, firstProducts, filter,
        [&w](const stock::StockFilter& piece) { return analysisStatementOf(w, piece); });
}

frame::ReportSpec PurchaseAnalysisReport() {
    using F = frame::ReportSpec::Filter;
    using P = frame::ReportSpec::Parameter;
    QList<F> filters = ProductFilterPanel::filters();
    filters << F{.kind = F::Dates};
    return {.name = "frm_rpt_PurchaseAnalysisReport",
            .caption = " Product Wise Purchase Analysis Report",
            .heading = "Product Wise Purchase Analysis Report",
            .title = "Product Wise Stock Analysis Report",
            .layout = "StockAnalysis",
            .statement = analysisStatement,
            .pieces = [](const frame::ReportWindow& w) { return PurchaseAnalysisPieces(w); },
            .fromDaysBack = 0,
            .fromCaption = "From :",
            .toCaption = "To :",
            .singleDateLabel = " As On Date :",
            .filters = filters,
            .criteria = ProductFilterPanel::criteria(),
            // The fourth tells the shared layout that its Min and Max columns hold the purchases
            // and the sales.
            .parameters = {P::CompanyName, P::Criteria, P::LetterHeadFooter, P(P::Value, 1)},
            .zoom = 100,
            .fromPastWorkingDateMovesTo = false};
}

} // namespace inventory_reports
