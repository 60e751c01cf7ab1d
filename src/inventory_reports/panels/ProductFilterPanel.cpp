/*
 * Builds the group, category and product filters that inventory reports show, and turns the
 * choices made in them into SQL conditions. The filters refer to one another by the shared name
 * constants, and the same constants are used later to ask the report window for the chosen keys. A
 * renamed filter therefore has to change in its definition, its dependents, the criteria and the
 * conditions together.
 */
#include "inventory_reports/panels/ProductFilterPanel.h"

#include "frame/SharedLookups.h"
#include "platform/db/Rounding.h"
#include "platform/ui/FormHelpers.h"

#include <limits>

namespace inventory_reports {

namespace {

// The panel's code box reads the number its text begins with ("102abc", " 102"), rounded to a
// whole code ("101.6" is 102); a code past what a product code holds names no product. A code
// that chose a product shows the report at Enter; one that chose none goes on to the list.
ui::CodePairRules panelCodeRules() {
    ui::CodePairRules rules = ProductCodeRules();
    // The range is tested on the double, before the cast, because converting a double too large
    // for qint64 is undefined. A text such as "0.4" rounds to 0 and gives the key "0" without a
    // product lookup.
    rules.keyOfCode = [](const QString& typed) {
        const double code = db::roundWhole(ui::leadingNumber(typed));
        const bool held = code > 0 && code <= std::numeric_limits<qint32>::max();
        return QString::number(held ? GetProductIDByCode(qint64(code)) : 0);
    };
    rules.enterPressesTarget = true;
    return rules;
}

} // namespace

QList<ProductFilterPanel::Filter> ProductFilterPanel::classification() {
    // The statement ends in a condition that holds for each row, so a further " AND ..." can
    // follow it directly. The order is kept apart because it has to come after such additions.
    return {{.name = kGroup,
             .caption = "Group :",
             .source = {.statement = "SELECT GroupID, GroupTitle FROM gen_GroupInfo WHERE 0 = 0",
                        .key = "GroupID",
                        .text = "GroupTitle",
                        .order = " ORDER BY GroupTitle"}},
            {.name = kCategory,
             .caption = "Category :",
             .source = {.statement =
                            "SELECT CategoryID, CategoryTitle FROM gen_CategoryInfo WHERE 0 = 0",
                        .key = "CategoryID",
                        .text = "CategoryTitle",
                        .order = " ORDER BY CategoryTitle"},
             .dependsOn = {{.filter = kGroup, .column = "GroupID"}}}};
}

ProductFilterPanel::Filter ProductFilterPanel::product(const Options& o) {
    // Just the name is swapped, so the table and the view must both offer ProductID, ProductTitle
    // and Discontinue, besides the GroupID and CategoryID that the dependencies compare.
    const QString table = o.products == ProductSource::View ? QStringLiteral("vw_ProductsInfo")
                                                            : QStringLiteral("gen_ProductsInfo");
    Filter f{
        .name = kProduct,
        .caption = "Product :",
        .source = {.statement = QStringLiteral(
                                    "SELECT ProductID, ProductTitle FROM %1 WHERE Discontinue = 0")
                                    .arg(table),
                   .key = "ProductID",
                   .text = "ProductTitle",
                   .order = " ORDER BY ProductTitle"},
        .dependsOn = {{.filter = kGroup, .column = "GroupID"},
                      {.filter = kCategory, .column = "CategoryID"}},
        .codeBox = kCode,
        .codeRules = panelCodeRules(),
        .width = 300};
    if (o.titleSearch)
        f.source.listOf = frame::Lookup::Products;
    return f;
}

QList<ProductFilterPanel::Filter> ProductFilterPanel::filters(const Options& o) {
    return classification() << product(o);
}

QList<ProductFilterPanel::Criterion> ProductFilterPanel::criteria() {
    return {{.filter = kGroup, .label = "Group : "},
            {.filter = kCategory, .label = "Category : "},
            {.filter = kProduct, .label = "Product Name : "}};
}

void ProductFilterPanel::addConditions(db::Statement& s, const frame::ReportWindow& w,
                                       const Columns& c) {
    // The column name becomes part of the SQL text while the key is bound. With "p.CategoryID" as
    // the category column and a category chosen, the statement gains " AND p.CategoryID = ?".
    const auto add = [&](const QString& filter, const QString& column) {
        if (!column.isEmpty())
            w.addChosenKey(s, filter, QStringLiteral(" AND %1 = ?").arg(column));
    };
    add(kGroup, c.group);
    add(kCategory, c.category);
    add(kProduct, c.product);
}

qint64 ProductFilterPanel::chosenProduct(const frame::ReportWindow& w) {
    return w.chosenKey(kProduct).value_or(0);
}

} // namespace inventory_reports
