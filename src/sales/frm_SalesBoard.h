#pragma once

#include "inventory_posting/InventoryDocumentForm.h"

namespace sales {

// The net cash sale counter: the pharmacy's cash sales, each a "SALES" document of the
// workstation's cash party made out to a patient, numbered with the sales invoices of the session,
// its lines typed, filled from a package or taken from a pending sale invoice, going out of stock
// at the sale rate and posted by Cls_Sales. It lists the sales of the last 15 days up to the
// working date.
class frm_SalesBoard : public inventory_posting::InventoryDocumentForm {
    Q_OBJECT
public:
    explicit frm_SalesBoard(QWidget* parent = nullptr);

    // The first and the last working day the counter lists: 15 days before the working date, and
    // the working date.
    static QDate ListedFrom();
    static QDate ListedTo();

protected:
    db::Statement baseStatement() const override;
    qint64 findNumber(db::Connection& c, qint64 sessionId, qint64 number) override;
    void startEdit() override;
    frame::DeleteGuardResult deleteGuard(db::Connection& c, qint64 key) override;
};

// The net cash sale as a kind of inventory document.
const inventory_posting::InventoryKind& NetCashSaleKind();

} // namespace sales
