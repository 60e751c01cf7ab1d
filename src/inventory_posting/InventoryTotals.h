#pragma once

#include "frame/FormLayout.h"

#include <QObject>

namespace inventory_posting {

class InventoryDocumentForm;
struct InventoryKind;

// The totals of an inventory document, each worked out from the lines and the boxes before it:
// a store document's number of items and amount, or an invoice's items, total, expense, gross,
// discount, net and cash received up to the net (following the net while the workstation's
// cash party is chosen, for a kind that keeps that party).
class InventoryTotals : public QObject {
    Q_OBJECT
public:
    explicit InventoryTotals(InventoryDocumentForm& window);

    // Declares the kind's totals and their formulas.
    void declare();
    // The totals in one row, in the order they are worked out, the change due after them.
    frame::Row cells();

private:
    // The totals: a store document's one amount, or the invoice's from total to cash.
    void declareOneTotal();
    void declareTotals();
    // The cash party's documents are paid in full: the cash follows the net amount.
    void cashFollowsNet();

    InventoryDocumentForm& w_;
    const InventoryKind& kind_;
};

} // namespace inventory_posting
