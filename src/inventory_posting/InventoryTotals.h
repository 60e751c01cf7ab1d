#pragma once

#include "frame/FormLayout.h"

#include <QObject>

namespace inventory_posting {

class InventoryDesign;
class InventoryHeader;
class PartFields;
struct InventoryKind;

// The totals of an inventory document, each worked out from the lines and the boxes before it:
// a store document's number of items and amount, or an invoice's items, total, expense, gross,
// discount, net and cash received up to the net (following the net while the workstation's
// cash party is chosen, for a kind that keeps that party).
class InventoryTotals : public QObject {
    Q_OBJECT
public:
    // The totals among the window's `fields`, of the design's kind; the cash follows the net
    // while the header's party is the design's cash party.
    InventoryTotals(PartFields& fields, const InventoryDesign& design,
                    const InventoryHeader& header);

    // The totals of a store document: the number of items and the amount.
    void declareStoreTotals();
    // The totals of an invoice, from the total to the cash received.
    void declareInvoiceTotals();
    // The totals in one row, in the order they are worked out, the change due after them.
    frame::Row cells(const frame::Row& changeDue) const;

private:
    // The cash party's documents are paid in full: the cash follows the net amount.
    void cashFollowsNet();

    PartFields& fields_;
    const InventoryDesign& design_;
    const InventoryKind& kind_;
    const InventoryHeader& header_;
    bool invoice_ = false;
};

} // namespace inventory_posting
