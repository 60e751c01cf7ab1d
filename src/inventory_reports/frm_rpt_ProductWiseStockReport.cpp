#include "inventory_reports/frm_rpt_ProductWiseStockReport.h"

#include "inventory_reports/panels/ProductFilterPanel.h"
#include "platform/db/Connection.h"
#include "platform/db/Dialect.h"
#include "stock/StockPosition.h"

namespace inventory_reports {

namespace {

const QString kBrandCompany = QStringLiteral("dbc_Company");
const QString kStockType = QStringLiteral("Cbo_Type");
enum StockTypeEntry { Available = 0, Positive = 1, Negative = 2, Zero = 3, AllStock = 4 };

// " AND measure <op> 0" of the chosen stock type; nothing for "All Stock". The measure is
// compared at the four decimals the amounts are stored with, so that a sum that should be 0
// is 0 on an engine that adds in floating point.
QString stockTypeCondition(int type, const QString& measure) {
    static const QStringList ops{QStringLiteral("<>"), QStringLiteral(">"), QStringLiteral("<"),
                                 QStringLiteral("=")};
    if (type < Available || type > Zero)
        return {};
    return QStringLiteral(" AND ROUND(%1, 4) %2 0").arg(measure, ops[type]);
}

QString codeDashTitle(db::Engine engine) {
    return db::Dialect(engine).toText(QStringLiteral("p.ProductCode")) +
           QStringLiteral(" || ' - ' || p.ProductTitle AS ProductTitle");
}

// Every product of the products view with its sums: the quantities from the movement ledger
// (styles B and C), or (valued) the movements at cost with the closing quantity valued at the
// current purchase price, the opening rows counted only for a summed opening above 0. Report D's
// stock type tests the closing value at cost, the stock's value as the ledger took it, so a
// product with none left is of zero stock whatever its purchase price is now.
db::Statement stockListStatement(StockStyle style, const StockReportChoices& c, db::Engine engine) {
    const bool valued = style == StockStyle::ReportA || style == StockStyle::ReportD ||
                        style == StockStyle::ReOrderLevel;
    stock::StockFilter f = c.filter;
    f.atCost = valued;
    f.positiveOpeningsOnly = valued;
    const QString quantity = QStringLiteral(
        "(COALESCE(u.Opening, 0) + COALESCE(u.StockIn, 0) - COALESCE(u.StockOut, 0))");
    db::Statement s(
        valued ? QStringLiteral(
                     "SELECT p.ProductCode, p.ProductTitle, p.UnitTitle, COALESCE(u.Opening, 0) AS "
                     "OpeningQty, "
                     "%1 * COALESCE(p.UnitPrice, 0) AS OpeningAmount, COALESCE(u.StockIn, 0) AS "
                     "StockInQty, "
                     "COALESCE(u.StockOut, 0) AS StockOutQty, 0 AS InAmount, 0 AS OutAmount")
                     .arg(quantity)
               : QStringLiteral("SELECT p.ProductCode, ") + codeDashTitle(engine) +
                     QStringLiteral(", p.UnitTitle, COALESCE(u.Opening, 0) AS Opening, "
                                    "COALESCE(u.StockIn, 0) AS StockIn, "
                                    "COALESCE(u.StockOut, 0) AS StockOut"));
    s.add(QStringLiteral(" FROM vw_ProductsInfo p LEFT OUTER JOIN ("));
    s.add(stock::StockSumsStatement(f));
    s.add(QStringLiteral(") u ON u.ProductID = p.ProductID WHERE 0 = 0"));
    stock::AddProductConditions(s, f, QStringLiteral("p"));
    s.add(stockTypeCondition(
        c.stockType, style == StockStyle::ReportD
                         ? QStringLiteral("(COALESCE(u.OpeningValue, 0) + COALESCE(u.InValue, 0) - "
                                          "COALESCE(u.OutValue, 0))")
                         : quantity));
    // A product without a re-order level is never due for re-ordering.
    if (style == StockStyle::ReOrderLevel)
        s.add(QStringLiteral(" AND %1 <= p.ReOrder").arg(quantity));
    return s.add(QStringLiteral(" ORDER BY p.ProductCode, p.ProductID"));
}

// The products sold in the period: the net quantity sold (sales less their returns), what it
// was sold for less what the returns gave back (a returned item earns nothing, as its cost is
// not counted either), its cost of sales as the ledger took it (what the sales took out of the
// stock at cost less what the returns brought back) and the difference, the gross profit the
// ledger's sales, sales return and cost of goods sold accounts show.
db::Statement grossProfitStatement(const StockReportChoices& c, db::Engine engine) {
    const stock::StockFilter& f = c.filter;
    const QString sold =
        QStringLiteral("(SUM(COALESCE(s.StockOut, 0)) - SUM(COALESCE(s.StockIn, 0)))");
    const QString takings =
        QStringLiteral("(SUM(COALESCE(s.OutAmount, 0)) - SUM(COALESCE(s.InAmount, 0)))");
    const QString cost = QStringLiteral("(SUM(COALESCE(s.OutCost, s.OutAmount, 0)) - "
                                        "SUM(COALESCE(s.InCost, s.InAmount, 0)))");
    db::Statement s(QStringLiteral("SELECT s.ProductID, ") + codeDashTitle(engine) +
                    QStringLiteral(", %1 AS StockOut, %2 AS OutAmount, %3 AS UnitCostAmount, "
                                   "%2 - %3 AS GrossProfit "
                                   "FROM data_StockInfo s INNER JOIN vw_ProductsInfo p ON "
                                   "p.ProductID = s.ProductID "
                                   "WHERE s.Type IN ('SALES', 'SRETURN')")
                        .arg(sold, takings, cost));
    if (f.session > 0)
        s.add(QStringLiteral(" AND s.SessionID = ?"), {f.session});
    s.addWholeDays(QStringLiteral("s.StockDate"), f.from, f.to);
    stock::AddProductConditions(s, f, QStringLiteral("p"));
    s.add(QStringLiteral(" GROUP BY s.ProductID, p.ProductCode, p.ProductTitle HAVING 0 = 0"));
    s.add(stockTypeCondition(c.stockType, sold));
    return s.add(QStringLiteral(" ORDER BY p.ProductCode, s.ProductID"));
}

StockReportChoices stockChoicesOf(const frame::ReportWindow& w) {
    return {.filter = {.from = w.fromDate(),
                       .to = w.toDate(),
                       .session = w.chosenKey(QStringLiteral("dbc_Session")).value_or(0),
                       .group = w.chosenKey(ProductFilterPanel::kGroup).value_or(0),
                       .category = w.chosenKey(ProductFilterPanel::kCategory).value_or(0),
                       .product = ProductFilterPanel::chosenProduct(w),
                       .company = w.chosenKey(kBrandCompany).value_or(0)},
            .stockType = w.chosenItem(kStockType)};
}

db::Statement productWiseStockStatement(const frame::ReportWindow& w) {
    return StockReportStatement(static_cast<StockStyle>(w.style()), stockChoicesOf(w),
                                db::current().engine());
}

QVector<db::Statement> productWiseStockPieces(const frame::ReportWindow& w) {
    return StockReportPieces(static_cast<StockStyle>(w.style()), stockChoicesOf(w), db::current());
}

} // namespace

db::Statement StockReportStatement(StockStyle style, const StockReportChoices& choices,
                                   db::Engine engine) {
    return style == StockStyle::GrossProfit ? grossProfitStatement(choices, engine)
                                            : stockListStatement(style, choices, engine);
}

QVector<db::Statement> StockReportPieces(StockStyle style, const StockReportChoices& choices,
                                         db::Connection& connection, qsizetype firstProducts) {
    // The gross profit sums the period's movements alone; the re-order list holds the few
    // products due, which the first products seldom are, so that its first page would wait for
    // both pieces; without a session the day totals of a few products are not found through
    // their key: those are read whole.
    if (style == StockStyle::GrossProfit || style == StockStyle::ReOrderLevel ||
        choices.filter.session <= 0)
        return {};
    db::Statement ordered(QStringLiteral("SELECT p.ProductID FROM gen_ProductsInfo p WHERE 0 = 0"));
    stock::AddProductConditions(ordered, choices.filter, QStringLiteral("p"));
    ordered.add(QStringLiteral(" ORDER BY p.ProductCode, p.ProductID"));
    return stock::ProductPieces(connection, ordered, firstProducts, choices.filter,
                                [&](const stock::StockFilter& piece) {
                                    StockReportChoices c = choices;
                                    c.filter = piece;
                                    return StockReportStatement(style, c, connection.engine());
                                });
}

frame::ReportSpec ProductWiseStockReport() {
    using F = frame::ReportSpec::Filter;
    using P = frame::ReportSpec::Parameter;
    QList<F> filters = ProductFilterPanel::classification();
    filters << F{.kind = F::Session, .caption = "Session :"}
            << F{.name = kBrandCompany,
                 .caption = "Comp. :",
                 .source = {.entry = frame::Lookup::BrandCompanies}}
            << ProductFilterPanel::product()
            << F{.kind = F::Dates}
            // The style list under the wide product combo, so that the frame fits a small screen.
            << F{.kind = F::Style, .caption = "Style Type"}
            << F{.kind = F::List,
                 .name = kStockType,
                 .caption = "Stock Type",
                 .items = {"Available Stock", "+Ve Stock", "-Ve Stock", "Zero Stock", "All Stock"},
                 .item = AllStock,
                 .picksOnly = true};
    QList<frame::ReportSpec::Criterion> criteria{{.filter = "dbc_Session", .label = "Session : "},
                                                 {.filter = kBrandCompany, .label = "Company : "}};
    criteria << ProductFilterPanel::criteria();
    const QList<P> common{P::CompanyName, P::Criteria, P::LetterHeadFooter};
    const QList<P> formZero = common + QList<P>{P(P::Value, 0)};
    // The valued styles value the closing stock at the product's purchase price of today, and
    // say so.
    const QString stockTitle = QStringLiteral("All Products Stock Report");
    const QString valuedTitle =
        QStringLiteral("All Products Stock Report (Valued At Current Purchase Price)");
    return {.name = "frm_rpt_ProductWiseStockReport",
            .caption = "  All Products Stock Report",
            .heading = "All Products Stock Report",
            .title = stockTitle,
            .styles = {{.caption = "Stock Report A",
                        .layout = "StockReportA",
                        .title = valuedTitle,
                        .parameters = formZero},
                       {.caption = "Stock Report B",
                        .layout = "StockReportB",
                        .title = stockTitle,
                        .parameters = common},
                       {.caption = "Stock Report C",
                        .layout = "StockReportC",
                        .title = stockTitle,
                        .parameters = common},
                       {.caption = "Stock Report D",
                        .layout = "StockReportD",
                        .title = valuedTitle,
                        .parameters = common},
                       {.caption = "Gross Profit Report",
                        .layout = "GrossProfit",
                        .title = "All Products Gross Profit Report",
                        .parameters = common + QList<P>{P(P::Value, false)}},
                       {.caption = "Re-Order Level Report",
                        .layout = "StockReportA",
                        .title = "All Products Stock Re-Order Level Report (Valued At Current "
                                 "Purchase Price)",
                        .parameters = formZero}},
            .statement = productWiseStockStatement,
            .pieces = productWiseStockPieces,
            .fromCaption = "From :",
            .toCaption = "To :",
            .filters = filters,
            .criteria = criteria,
            .parameters = common,
            .zoom = 120,
            .refuseEmpty = false,
            .fromPastWorkingDateMovesTo = false,
            .opensOnWorkingDate = true};
}

} // namespace inventory_reports
