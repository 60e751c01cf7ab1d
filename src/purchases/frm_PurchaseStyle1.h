#pragma once

#include "inventory_posting/InventoryDocumentForm.h"

namespace purchases {

// The purchase invoice: a "PURCHASE" document from a supplier (shown in purchases or in both),
// its lines coming into stock at the purchase rate with their batch and expiry, each line
// setting its product's purchase and sale prices, posted by Cls_Purchase.
class frm_PurchaseStyle1 : public inventory_posting::InventoryDocumentForm {
    Q_OBJECT
public:
    explicit frm_PurchaseStyle1(QWidget* parent = nullptr);
};

// The purchase invoice as a kind of inventory document.
inventory_posting::InventoryKind PurchaseInvoiceKind();

// Registers the purchase windows with the window registry.
void registerWindows();

} // namespace purchases
