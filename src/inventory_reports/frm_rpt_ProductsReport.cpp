/*
 * Lists the products in one of three styles, narrowed by the shared product filter panel and
 * ordered by code or by name. The first style starts from the groups and works down to the
 * products, so that empty groups and categories show too; the other two read the products view
 * directly. The spec at the end ties the style list and the two order options to the statement
 * builder, which reads both back from the window.
 */
#include "inventory_reports/frm_rpt_ProductsReport.h"

#include "inventory_reports/panels/ProductFilterPanel.h"

namespace inventory_reports {

namespace {

// The values are positions in the spec's style list, so the two must stay in the same order: the
// second entry, "Style B", is style 1 and gets the sale price columns.
enum ProductsStyle { GroupsAndCategories = 0, SalePrices = 1, Rates = 2 };

db::Statement productsStatement(const frame::ReportWindow& w) {
    const QString order = w.isChecked(QStringLiteral("Opt_Code"))
                              ? QStringLiteral("p.ProductCode")
                              : QStringLiteral("p.ProductTitle");
    if (w.style() == GroupsAndCategories) {
        // Every group, a group without categories as one row, and a category without products as
        // one row; the layout groups the rows by group and category.
        db::Statement s(
            QStringLiteral("SELECT g.GroupID, g.GroupTitle, c.CategoryID, c.CategoryTitle, "
                           "p.ProductID, p.ProductCode, p.ProductTitle "
                           "FROM gen_GroupInfo g LEFT OUTER JOIN (gen_CategoryInfo c LEFT OUTER "
                           "JOIN gen_ProductsInfo p "
                           "ON p.CategoryID = c.CategoryID) ON c.GroupID = g.GroupID WHERE 0 = 0"));
        // These conditions act after the outer joins, where an empty group has NULL for its
        // category and product. A condition on either is not met by NULL, so choosing a category
        // or product also removes the empty rows.
        ProductFilterPanel::addConditions(
            s, w, {.group = "g.GroupID", .category = "c.CategoryID", .product = "p.ProductID"});
        // The ids follow the titles to keep equal titles apart: with two groups of one title and
        // ids 3 and 7, all rows of 3 come before those of 7, and neither is split in the layout's
        // grouping.
        return s.add(
            QStringLiteral(" ORDER BY g.GroupTitle, g.GroupID, c.CategoryTitle, c.CategoryID, ") +
            order + QStringLiteral(", p.ProductID"));
    }
    // A style other than the first two falls to the last select list. The test on ProductID also
    // gives the panel's conditions a WHERE to continue.
    db::Statement s(
        w.style() == SalePrices
            ? QStringLiteral(
                  "SELECT p.ProductCode, p.ProductTitle, p.SalePrice FROM vw_ProductsInfo p "
                  "WHERE p.ProductID > 0")
            : QStringLiteral(
                  "SELECT p.ProductID, p.ProductCode, p.ProductTitle, p.UnitTitle, p.UnitPrice, "
                  "p.SalePrice FROM vw_ProductsInfo p WHERE p.ProductID > 0"));
    ProductFilterPanel::addConditions(
        s, w, {.group = "p.GroupID", .category = "p.CategoryID", .product = "p.ProductID"});
    return s.add(QStringLiteral(" ORDER BY ") + order + QStringLiteral(", p.ProductID"));
}

} // namespace

frame::ReportSpec ProductsReport() {
    using F = frame::ReportSpec::Filter;
    using P = frame::ReportSpec::Parameter;
    QList<F> filters =
        ProductFilterPanel::filters({.products = ProductFilterPanel::ProductSource::View});
    filters << F{.kind = F::Style, .caption = "Style :"} // The window opens ordered by code.
            << F{.kind = F::Option, .name = "Opt_Code", .text = "Order By Code"}
            << F{.kind = F::Option, .name = "Opt_Title", .text = "Order By Name"};
    return {.name = "frm_rpt_ProductsReport",
            .caption = "  Products Information Report",
            .heading = "Products Information Report",
            .title = "Products Information Report",
            .styles = {{.caption = "Style A", .layout = "ProductsListA"},
                       {.caption = "Style B", .layout = "ProductsListB"},
                       {.caption = "Style C", .layout = "ProductsListC"}},
            .statement = productsStatement,
            .filters = filters,
            .criteria = ProductFilterPanel::criteria(),
            .parameters = {P::CompanyName, P::Criteria, P::LetterHeadFooter},
            .zoom = 100};
}

} // namespace inventory_reports
