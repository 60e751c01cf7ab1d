/*
 * Supplies the default hook answers that draw on the settings, the window's parts or a message
 * box; the form runs declare before header while it is built, since the cells come from declared
 * fields, and saveChecks at each save.
 */
#include "inventory_posting/InventoryDesign.h"

#include "frame/Settings.h"
#include "inventory_posting/InventoryHeader.h"
#include "inventory_posting/InventoryTotals.h"
#include "inventory_posting/ProductLineEntry.h"
#include "platform/ui/MessageBox.h"

namespace inventory_posting {

frame::Row InventoryDesign::placeCells() {
    using frame::Cell;
    using frame::Slot;
    return {Cell("Session", Slot::Session).above(),
            Cell("Business Unit", Slot::BusinessUnit).above(), Cell("Date :", Slot::Date).above(),
            Cell("V.N&o :", Slot::Number).above()};
}

// Both rows fill six columns: four place cells plus the customer's two, then 1 + 2 + 1 + 2. The
// fill number, patient, package, pending and own cells are not placed here, so a kind with any of
// them lays them out in its override.
frame::Cell InventoryDesign::header(const HeaderCells& c) const {
    using frame::Cell;
    return Cell::group({placeCells() << Cell(c.customer).span(2),
                        {c.code, Cell(c.party).span(2), c.figure, Cell(c.remarks).span(2)}})
        .named("Frame2");
}

void InventoryDesign::declare(const InventoryParts& parts) const {
    parts.header.declare(true);
    parts.line.declare(true);
    parts.totals.declareInvoiceTotals();
}

qint64 InventoryDesign::cashPartyId() const {
    return gMyCashPartyID;
}

// Read from the setting at each call, not kept in the design.
bool InventoryDesign::checksStock() const {
    return gCheckStockQtyInSales;
}

bool InventoryDesign::acceptsShortStock(const QString& product, QWidget* window) const {
    return ui::msgQuestion(kind_.messages.shortStock.arg(product), QString(), window,
                           ui::MessageIcon::Critical, ui::MessageAnswer::Yes);
}

// With a party and a free date the order is Session, BusinessUnit, party, DateLimit, SessionStart,
// Number, Lines, amounts; an empty party list simply adds nothing.
QList<frame::Check> InventoryDesign::saveChecks(const QList<frame::Check>& party,
                                                const QList<frame::Check>& amounts, QDate date,
                                                QWidget* dateBox, bool dateFixed) const {
    QList<frame::Check> checks =
        QList<frame::Check>{frame::Check::Session, frame::Check::BusinessUnit} + party;
    // A date fixed to the working date has no upper bound to check.
    if (!dateFixed)
        checks << frame::Check::DateLimit;
    // The session's start is still checked for a fixed date.
    checks << frame::Check::SessionStart << frame::Check::Number << frame::Check::Lines;
    return checks + amounts;
}

} // namespace inventory_posting
