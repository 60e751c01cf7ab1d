#pragma once

#include "inventory_posting/InventoryDocumentForm.h"

namespace purchases {

// The sales return: an "SRETURN" document taking back what a customer or a patient returns, its
// lines coming into stock at the line's rate (the product's sale price proposed), no price
// changed, posted by Cls_SReturn. The patient's id is its customer, with his name and medicine
// balance beside it. While entering, Go fills it from the sales invoice whose number is typed
// beside the return's own.
class frm_SalesReturnStyle1 : public inventory_posting::InventoryDocumentForm {
    Q_OBJECT
public:
    explicit frm_SalesReturnStyle1(QWidget* parent = nullptr);
};

// The sales return as a kind of inventory document.
const inventory_posting::InventoryKind& SalesReturnKind();

} // namespace purchases
