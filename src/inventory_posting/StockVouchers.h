#pragma once

#include "inventory_posting/InventoryDocumentForm.h"

namespace inventory_posting {

// The stock vouchers: documents of the store without a party, their lines moving stock at the
// rate typed, the one amount posted by Cls_Issue. A product chosen by its code proposes the rate
// of the most recent purchase line of it ("0" for none), one chosen from the list its average
// sale rate in the session (none: no rate). `heading` also captions the window; `customerName`
// is what the store writes as the voucher's customer, and what one stored without it prints.
InventoryKind StockVoucherKind(const QString& type, const QString& heading, const QString& customerName);

// The rate of the most recent purchase line of the product; 0 when it was never purchased.
double LastPurchaseRate(qint64 productId);

// The stock out voucher: an "ISSUE" document, its lines going out of stock, held to the stock in
// hand with the question whether to go negative.
class frm_StockIssueStyle1 : public InventoryDocumentForm {
    Q_OBJECT
public:
    explicit frm_StockIssueStyle1(QWidget* parent = nullptr);
};
InventoryKind StockIssueKind();

// The stock in voucher: a "RECEIVE" document, its lines coming into stock.
class frm_StockReceiveStyle1 : public InventoryDocumentForm {
    Q_OBJECT
public:
    explicit frm_StockReceiveStyle1(QWidget* parent = nullptr);
};
InventoryKind StockReceiveKind();

} // namespace inventory_posting
