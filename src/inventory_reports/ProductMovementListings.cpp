/*
 * Lists document lines product by product for windows that differ only in their texts, their pair
 * of movement types and their sorting. MovementListings holds one description per window, and
 * MovementListingReport turns a description into a ReportSpec. When a report runs, the spec's
 * functions read the check box to pick the type and title, and listingStatement builds the query.
 * A new listing of this sort therefore needs a new description rather than new SQL.
 */
#include "inventory_reports/ProductMovementListings.h"

#include "inventory_reports/panels/ProductFilterPanel.h"

namespace inventory_reports {

const QList<MovementListing>& MovementListings() {
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. An entry that leaves out byDate is sorted by date within a product; the issue and
    // receive listing turns that off.
    static const QList<MovementListing> listings{
        {.name = "frm_rpt_ProductSalePurchaseReport",
         .caption = "  Product Purchases And Sales Report",
         .heading = "Product Purchases And Sales Report",
         .check = "Chk_Sales",
         .checkText = "SALES REPORT",
         .tickedKind = "SALES",
         .plainKind = "PURCHASE",
         .tickedTitle = "Products Sales Report",
         .plainTitle = "Products Purchases Report"},
        {.name = "frm_rpt_ProductSalePurchaseReturnReport",
         .caption = "  Products Purchases Sales Return Report",
         .heading = "Products Purchases Sales Return Report",
         .check = "Chk_Sales",
         .checkText = "SALES RETURN REPORT",
         .tickedKind = "SRETURN",
         .plainKind = "PRETURN",
         .tickedTitle = "Product Sales Return Report",
         .plainTitle = "Products Purchases Return Report"},
        {.name = "frm_rpt_ProductIssueReceiveReport",
         .caption = "  Product Wise Daily Stock Issue Receive Activty Report",
         .heading = "Product Wise Daily Stock Issue Receive Report",
         .check = "Chk_Issue",
         .checkText = "ISSUE REPORT",
         .tickedKind = "ISSUE",
         .plainKind = "RECEIVE",
         .tickedTitle = "Product Wise Daily Stock Issue Activity Report",
         .plainTitle = "Product Wise Daily Stock Recive Activity Report",
         .byDate = false},
    };
    return listings;
}

namespace {

db::Statement listingStatement(const MovementListing& l, const frame::ReportWindow& w) {
    // For the first listing a ticked box gives SALES and an unticked one PURCHASE.
    const QString kind = w.isChecked(l.check) ? l.tickedKind : l.plainKind;
    // The kind is bound twice, first as the Source column and then as the type condition. The cast
    // gives the bound value a definite type in the select list; the longest kind in the table,
    // PURCHASE, has 8 of the 10 characters allowed.
    db::Statement s(
        QStringLiteral(
            "SELECT data_SalesInfo.SalesID, data_SalesInfo.SalesVNo, data_SalesInfo.SalesDate, "
            "CAST(? AS VARCHAR(10)) AS Source, gen_ProductsInfo.ProductID, "
            "gen_ProductsInfo.ProductCode, "
            "gen_ProductsInfo.ProductTitle, data_SalesDetail.Quantity, data_SalesDetail.UnitRate "
            "FROM data_SalesInfo INNER JOIN data_SalesDetail ON data_SalesDetail.SalesID = "
            "data_SalesInfo.SalesID "
            "LEFT OUTER JOIN gen_ProductsInfo ON gen_ProductsInfo.ProductID = "
            "data_SalesDetail.ProductID "
            "WHERE data_SalesInfo.SalesID > 0 AND data_SalesInfo.Type = ?"),
        {kind, kind});
    // These conditions extend the WHERE, so they must come before the GROUP BY. The product is
    // matched on the line itself, while group and category need the joined product row: a line
    // without one fails a condition on either.
    ProductFilterPanel::addConditions(s, w,
                                      {.group = "gen_ProductsInfo.GroupID",
                                       .category = "gen_ProductsInfo.CategoryID",
                                       .product = "data_SalesDetail.ProductID"});
    s.addWholeDays(QStringLiteral("data_SalesInfo.SalesDate"), w.fromDate(), w.toDate());
    // No aggregate: a row per document line, two equal lines of one document two rows, so that
    // a product's total is the quantity moved.
    s.add(QStringLiteral(
        " GROUP BY gen_ProductsInfo.ProductID, gen_ProductsInfo.ProductCode, "
        "gen_ProductsInfo.ProductTitle, "
        "data_SalesDetail.Quantity, data_SalesDetail.UnitRate, data_SalesInfo.SalesID, "
        "data_SalesInfo.SalesVNo, data_SalesInfo.SalesDate, data_SalesDetail.SalesDetailID"));
    // A product's lines together (two products of one title apart), by date where the listing
    // goes by date, in the order they were entered.
    s.add(l.byDate ? QStringLiteral(" ORDER BY gen_ProductsInfo.ProductTitle, "
                                    "gen_ProductsInfo.ProductID, data_SalesInfo.SalesDate")
                   : QStringLiteral(" ORDER BY gen_ProductsInfo.ProductTitle, "
                                    "gen_ProductsInfo.ProductID"));
    // Completes both orderings, so it starts with a comma. Without the date, a product's lines go
    // by document key and then line key. These columns must stay in the GROUP BY above, or the
    // grouped query could not sort by them.
    s.add(QStringLiteral(", data_SalesInfo.SalesID, data_SalesDetail.SalesDetailID"));
    return s;
}

} // namespace

frame::ReportSpec MovementListingReport(const MovementListing& l) {
    using F = frame::ReportSpec::Filter;
    using P = frame::ReportSpec::Parameter;
    // The product filters are common to the listings; the period and the listing's own check box
    // follow them. The box takes its name from l.check, the name under which the query and the
    // title look it up.
    QList<F> filters = ProductFilterPanel::filters();
    filters << F{.kind = F::Dates} << F{.kind = F::Check, .name = l.check, .text = l.checkText};
    // The functions capture a copy of the listing because they run after this call has returned,
    // when a reference to the argument might no longer be valid. The fixed title is that of the
    // unticked box; titleOf picks the one for the actual choice.
    return {.name = l.name,
            .caption = l.caption,
            .heading = l.heading,
            .title = l.plainTitle,
            .layout = "ProductActivity",
            .statement = [l](const frame::ReportWindow& w) { return listingStatement(l, w); },
            .titleOf =
                [l](const frame::ReportWindow& w) {
                    // The same test as in listingStatement, so the title names the movement type
                    // that is listed.
                    return w.isChecked(l.check) ? l.tickedTitle : l.plainTitle;
                },
            .fromDaysBack = 0,
            .fromCaption = "From :",
            .toCaption = "To :",
            .filters = filters,
            .criteria = ProductFilterPanel::criteria(),
            .parameters = {P::CompanyName, P::Criteria, P::LetterHeadFooter},
            .zoom = 100,
            .fromPastWorkingDateMovesTo = false};
}

} // namespace inventory_reports
