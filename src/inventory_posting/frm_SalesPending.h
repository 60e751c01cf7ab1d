#pragma once

#include "inventory_posting/frm_SalesStyle1.h"

namespace inventory_posting {

// The pending sale invoice: the products handed out to a patient, held as a "PENDING" document
// of the workstation's cash party until the net cash sale counter takes them into a sale. It
// moves no stock and posts nothing.
class frm_SalesPending : public InventoryDocumentForm, public InvoiceFigures {
    Q_OBJECT
public:
    explicit frm_SalesPending(QWidget* parent = nullptr);

    // Fills the session, business unit, package and party lists again, each choice kept while
    // listed.
    void FillCombo();
};

// The pending sale invoice as a kind of inventory document.
InventoryKind PendingSaleKind();

} // namespace inventory_posting
