/*
 * Defines the sales invoice through its kind alone: the window passes the kind to the base form
 * without a design class of its own. The kind's search list and DailySalesList divide the stored
 * sales by DSRID, so a change to one condition has to be weighed against the other.
 */
#include "inventory_posting/frm_SalesStyle1.h"

#include "frame/Settings.h"
#include "inventory_posting/Cls_Sales.h"

namespace inventory_posting {

const InventoryKind& SalesInvoiceKind() {
    // Each run of the posting lambda makes a new Cls_Sales that belongs to its caller, so no
    // posting state is kept in this shared kind.
    static const InventoryKind kind{
        .type = QStringLiteral("SALES"),
        .windowName = QStringLiteral("frm_SalesStyle1"),
        .menuKey = QStringLiteral("mnuInvSales"),
        .caption = QStringLiteral(" Sales Invoice"),
        .heading = QStringLiteral("Sales Invoice"),
        .remarksPrefix = QStringLiteral("SV.No. "),
        .postingKind = QStringLiteral("Sales"),
        .posting = [] { return std::make_unique<Cls_Sales>(); },
        .columns = {ProductItemColumn(),
                    ProductCodeColumn(QStringLiteral("Code"), 765),
                    ProductTitleColumn(QStringLiteral("Item Title"), 4275),
                    {.name = "Remarks", .caption = "Remarks", .width = 3255},
                    QuantityColumn(QStringLiteral("Qty"), 660),
                    RateColumn(QStringLiteral("Rate"), 900),
                    AmountColumn(1125)},
        // One rate, the product's sale price; the titles and messages are the design's own.
        .rateBoxes = {RateBox{}},
        // The sales that belong to no daily sales report.
        .searchList = {.caption = QStringLiteral("Search Window - Sales Vouchers"),
                       .prefix = QStringLiteral("SV-"),
                       .condition = QStringLiteral(" AND (data_SalesInfo.DSRID IS NULL)")},
        .printTitle = QStringLiteral("Sales Bill Invoice"),
        .printStyle = [] { return gDefaultSalesPrintStyle; },
        .autoPrint = [] { return gAutoPrintSales; }};
    return kind;
}

// Lists a report by the one sale whose own id is the report's. If sales 10, 11 and 12 carry DSRID
// 10, only 10 appears here; a sale without a DSRID appears in the invoice's list instead, and 11
// and 12 in neither.
search::DocumentList DailySalesList() {
    return {.caption = QStringLiteral("Search Window - Daily Sales Vouchers"),
            .prefix = QStringLiteral("DSR-"),
            .condition = QStringLiteral(" AND (data_SalesInfo.DSRID IS NOT NULL)"
                                        " AND (data_SalesInfo.SalesID = data_SalesInfo.DSRID)")};
}

frm_SalesStyle1::frm_SalesStyle1(QWidget* parent)
    : InventoryDocumentForm(SalesInvoiceKind(), parent) {}

} // namespace inventory_posting
