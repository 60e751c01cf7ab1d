/*
 * Builds the ready-made grid columns for a line's product and figures, and answers from a kind's
 * column list what its lines carry. The builders return plain descriptions by value for a kind to
 * place in its list. The questions search that list by column name, so their answers follow from
 * the columns themselves and need no flags kept in step.
 */
#include "inventory_posting/InventoryKind.h"

#include "frame/LookupCatalogue.h"

#include <algorithm>

namespace inventory_posting {

frame::LineColumn ProductItemColumn() {
    return {.name = "ProductID", .caption = "ItemID", .kind = frame::LineKind::Key};
}

// The code is looked up among the products by the line's ProductID, so a grid using this column
// needs the ProductItemColumn() key as well.
frame::LineColumn ProductCodeColumn(const QString& caption, int width) {
    return {.name = "ProductCode",
            .caption = caption,
            .width = width,
            .align = 4,
            .shows = {.entry = frame::Lookup::Products,
                      .key = QStringLiteral("ProductID"),
                      .column = QStringLiteral("ProductCode"),
                      .required = true}};
}

frame::LineColumn ProductTitleColumn(const QString& caption, int width) {
    // A long title takes the room the figures do not need.
    return {.name = "ProductTitle",
            .caption = caption,
            .width = width,
            .shows = {.entry = frame::Lookup::Products,
                      .key = QStringLiteral("ProductID"),
                      .required = true},
            .stretches = true};
}

frame::LineColumn QuantityColumn(const QString& caption, int width) {
    return {.name = "Quantity",
            .caption = caption,
            .width = width,
            .align = 4,
            .kind = frame::LineKind::Quantity,
            .decimals = 4,
            .plain = true};
}

frame::LineColumn RateColumn(const QString& caption, int width) {
    return {.name = "UnitRate",
            .caption = caption,
            .width = width,
            .align = 4,
            .kind = frame::LineKind::Amount,
            .decimals = 4,
            .plain = true};
}

frame::LineColumn AmountColumn(int width) {
    return {.name = "Amount",
            .caption = "Amount",
            .width = width,
            .align = 7,
            .kind = frame::LineKind::Amount,
            .decimals = 8,
            .plain = true,
            .stored = false};
}

namespace {

// The pointer leads into the given list and holds only while that list lives unchanged. The first
// column of the name wins; null when there is none.
const frame::LineColumn* columnOf(const QList<frame::LineColumn>& columns, QLatin1String name) {
    const auto c = std::find_if(columns.cbegin(), columns.cend(),
                                [name](const frame::LineColumn& c) { return c.name == name; });
    return c == columns.cend() ? nullptr : &*c;
}

} // namespace

bool InventoryKind::hasRemarks() const {
    return columnOf(columns, QLatin1String("Remarks"));
}

bool InventoryKind::remarksTyped() const {
    const frame::LineColumn* remarks = columnOf(columns, QLatin1String("Remarks"));
    // A remarks column of width 0 makes hasRemarks() true and this false.
    return remarks && remarks->width > 0;
}

bool InventoryKind::hasExpiry() const {
    return columnOf(columns, QLatin1String("ExpiryDate"));
}

} // namespace inventory_posting
