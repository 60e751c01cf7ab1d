#pragma once

#include "inventory_posting/InventoryDocumentForm.h"

namespace inventory_posting {

// The invoices' figures of a line and a discount: quantity × rate; amount × percent / 100;
// amount − discount. Unrounded.
struct InvoiceFigures {
    static double amount(double quantity, double rate) { return quantity * rate; }
    static double Discount(double amount, double percent) { return amount * percent / 100; }
    static double LineTotal(double amount, double discount) { return amount - discount; }
};

// The sales invoice: a "SALES" document to any customer but the workstation's cash party, its
// lines going out of stock at the sale rate, posted by Cls_Sales.
class frm_SalesStyle1 : public InventoryDocumentForm, public InvoiceFigures {
    Q_OBJECT
public:
    explicit frm_SalesStyle1(QWidget* parent = nullptr);
};

// The sales invoice as a kind of inventory document.
const InventoryKind& SalesInvoiceKind();
// The document search window's list of the daily sales reports' head documents (each its own
// report), which are sales invoices by their Type. No window opens it.
search::DocumentList DailySalesList();

} // namespace inventory_posting
