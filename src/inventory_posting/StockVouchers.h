#pragma once

#include "inventory_posting/InventoryDocumentForm.h"
#include "inventory_posting/StockKinds.h"

namespace inventory_posting {

// The rate of the most recent purchase line of the product; 0 when it was never purchased.
double LastPurchaseRate(qint64 productId);

// The stock out voucher: an "ISSUE" document, its lines going out of stock, held to the stock in
// hand with the question whether to go negative.
class frm_StockIssueStyle1 : public InventoryDocumentForm {
    Q_OBJECT
public:
    explicit frm_StockIssueStyle1(QWidget* parent = nullptr);
};

// The stock in voucher: a "RECEIVE" document, its lines coming into stock.
class frm_StockReceiveStyle1 : public InventoryDocumentForm {
    Q_OBJECT
public:
    explicit frm_StockReceiveStyle1(QWidget* parent = nullptr);
};

} // namespace inventory_posting
