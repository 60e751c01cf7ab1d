#pragma once

#include "inventory_posting/InventoryDocumentForm.h"
#include "inventory_posting/frm_SalesStyle1.h"

namespace purchases {

// The purchase return: a "PRETURN" document sending goods back to a supplier, its lines going
// out of stock at the line's rate (the product's purchase price proposed, its stock asked about
// under gCheckStockQtyInSales), no price changed, posted by Cls_PReturn. While entering, Go fills
// it from the purchase invoice whose number is typed beside the return's own. It offers the
// invoices' figures of a line and a discount (InvoiceFigures).
class frm_PurchaseReturnStyle1 : public inventory_posting::InventoryDocumentForm,
                                 public inventory_posting::InvoiceFigures {
    Q_OBJECT
public:
    explicit frm_PurchaseReturnStyle1(QWidget* parent = nullptr);
};

// The purchase return as a kind of inventory document.
inventory_posting::InventoryKind PurchaseReturnKind();

} // namespace purchases
