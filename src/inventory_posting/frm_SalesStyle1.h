#pragma once

#include "inventory_posting/InventoryDocumentForm.h"

namespace inventory_posting {

// The sales invoice: a "SALES" document to any customer but the workstation's cash party, its
// lines going out of stock at the sale rate, posted by Cls_Sales.
class frm_SalesStyle1 : public InventoryDocumentForm {
    Q_OBJECT
public:
    explicit frm_SalesStyle1(QWidget* parent = nullptr);

    // Fills the session, business unit and party lists again, each choice kept while listed.
    void FillCombo();
};

// The sales invoice as a kind of inventory document.
InventoryKind SalesInvoiceKind();

} // namespace inventory_posting
