#include "inventory_posting/InventoryKind.h"

#include "frame/LookupCatalogue.h"

#include <algorithm>

namespace inventory_posting {

frame::LineColumn ProductItemColumn() {
    return {.name = "ProductID", .caption = "ItemID", .kind = frame::LineKind::Key};
}

frame::LineColumn ProductCodeColumn(const QString& caption, int width) {
    return {.name = "ProductCode", .caption = caption, .width = width, .align = 4,
            .shows = {.entry = frame::Lookup::Products, .key = QStringLiteral("ProductID"),
                      .column = QStringLiteral("ProductCode"), .required = true}};
}

frame::LineColumn ProductTitleColumn(const QString& caption, int width) {
    // A long title takes the room the figures do not need.
    return {.name = "ProductTitle", .caption = caption, .width = width,
            .shows = {.entry = frame::Lookup::Products, .key = QStringLiteral("ProductID"), .required = true},
            .stretches = true};
}

bool InventoryKind::hasRemarks() const {
    return std::any_of(columns.cbegin(), columns.cend(),
                       [](const frame::LineColumn& c) { return c.name == QLatin1String("Remarks"); });
}

bool InventoryKind::remarksTyped() const {
    return std::any_of(columns.cbegin(), columns.cend(), [](const frame::LineColumn& c) {
        return c.name == QLatin1String("Remarks") && c.width > 0;
    });
}

bool InventoryKind::hasExpiry() const {
    return std::any_of(columns.cbegin(), columns.cend(),
                       [](const frame::LineColumn& c) { return c.name == QLatin1String("ExpiryDate"); });
}

} // namespace inventory_posting
