/*
 * Builds the ledger of one product: its movements over a period, with the stock standing before
 * the period as opening. The window's choices feed two separate reads, the movement statement and
 * the opening figure that is passed to the layout as a parameter. Both take the session, the
 * product, the from date and the amount tick from the same window, and they must keep doing so for
 * the running balance to be right.
 */
#include "inventory_reports/frm_rpt_ProductLedgerReport.h"

#include "frame/Settings.h"
#include "inventory_master/mod_Inv.h"
#include "inventory_reports/panels/ProductFilterPanel.h"
#include "platform/db/Connection.h"
#include "stock/StockPosition.h"

namespace inventory_reports {

namespace {

// Names the tick box and is also the key it is read back by. The statement, the title and the
// opening all look it up, so they switch between quantities and amounts together.
const QString kAmountWise = QStringLiteral("Chk_WithAmount");

// Lists the movements themselves without any opening row. The tick swaps the two figure columns,
// so a run yields either amounts or quantities, and the opening has to be asked for in the same
// measure.
db::Statement ledgerStatement(const frame::ReportWindow& w) {
    const bool values = w.isChecked(kAmountWise);
    db::Statement s(
        QStringLiteral("SELECT SalesID, SalesDate, SalesVNo, ProductID, ProductTitle, Type, ") +
        (values ? QStringLiteral("InAmount, OutAmount, ")
                : QStringLiteral("InQuantity, OutQuantity, ")) +
        QStringLiteral(
            "PartyID, PartyTitle, Remarks FROM vw_ProductPurchaseSalesLedger WHERE (SalesID > 0)"));
    w.addChosenKey(s, QStringLiteral("dbc_Session"), QStringLiteral(" AND SessionID = ?"));
    ProductFilterPanel::addConditions(
        s, w, {.group = "GroupID", .category = "CategoryID", .product = "ProductID"});
    // Ties on the date are settled by SalesID, which keeps the running balance the same from one
    // run to the next.
    s.addWholeDays(QStringLiteral("SalesDate"), w.fromDate(), w.toDate());
    // Movements of one day as they were entered.
    return s.add(QStringLiteral(" ORDER BY SalesDate, SalesID"));
}

} // namespace

// Takes one of two routes, by whether a session was chosen. The session route narrows the key to
// int, so a session id has to fit one.
double LedgerOpening(db::Connection& c, qint64 session, qint64 product, const QDate& from,
                     bool values) {
    if (session > 0) {
        const auto opening =
            values ? inventory_master::GetOpeningStockAmount(c, int(session), product, from, false)
                   : inventory_master::GetOpeningStockQty(c, int(session), product, from, false);
        // No figure found counts as an opening of 0.
        return opening.value_or(0);
    }
    // Only the opening is wanted, so the period is cut down to the single day `from`; what moves
    // on that day lands in other fields of the row and is not read.
    const QList<stock::StockPositionRow> rows =
        stock::StockPosition(c, {.from = from, .to = from, .product = product, .values = values});
    return rows.isEmpty() ? 0 : rows.first().opening;
}

frame::ReportSpec ProductLedgerReport() {
    using F = frame::ReportSpec::Filter;
    using P = frame::ReportSpec::Parameter;
    QList<F> filters = ProductFilterPanel::classification();
    F product = ProductFilterPanel::product();
    // A ledger mixes no products: one opening and one running balance make sense for a single
    // product only, hence the required choice.
    product.required = QStringLiteral("Pleases Select A Valid Product Title To View its Ledger.");
    filters << F{.kind = F::Session, .caption = "Session :"} << product << F{.kind = F::Dates}
            << F{.kind = F::Decimals, .caption = "Decimal"}
            << F{.kind = F::Check, .name = kAmountWise, .text = "Amount Wise"};
    QList<frame::ReportSpec::Criterion> criteria{{.filter = "dbc_Session", .label = "Session : "}};
    criteria << ProductFilterPanel::criteria();
    return {.name = "frm_rpt_ProductLedgerReport",
            .caption = "  Product Wise Stock Report",
            .heading = "Product Wise Stock Report",
            .title = "Product Wise Stock Ledger Report",
            .layout = "ItemLedger",
            .statement = ledgerStatement,
            .titleOf =
                [](const frame::ReportWindow& w) {
                    return w.isChecked(kAmountWise)
                               ? QStringLiteral("Product Wise Account Ledger Report")
                               : QStringLiteral("Product Wise Stock Ledger Report");
                },
            .fromCaption = "From :",
            .toCaption = "To :",
            .filters = filters,
            .criteria = criteria,
            .parameters = {P::CompanyName, P::LetterHeadFooter,
                           // The opening, taken before the movements are read.
                           P([](const frame::ReportWindow& w) {
                               return QVariant(LedgerOpening(
                                   db::current(),
                                   w.chosenKey(QStringLiteral("dbc_Session")).value_or(0),
                                   ProductFilterPanel::chosenProduct(w), w.fromDate(),
                                   w.isChecked(kAmountWise)));
                           }),
                           P::Decimals, P::Criteria},
            .focus = ProductFilterPanel::kProduct,
            .focusEveryActivation = true,
            .zoom = 100,
            .refuseEmpty = false,
            .fromPastWorkingDateMovesTo = false};
}

} // namespace inventory_reports
