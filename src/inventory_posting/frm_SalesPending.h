#pragma once

#include "inventory_posting/frm_SalesStyle1.h"

namespace inventory_posting {

// The counter's design, as the pending sale invoice has it: the workstation's cash party alone,
// chosen by New, whose cash follows the net; the date the working date; the patient's id its
// customer, his name shown; a package's products as the lines; the change due to the customer;
// Enter in the quantity or the amount adding the line, and the amount typed where the setting
// lets it; Close first clearing a half-entered line; a shortage refused outright; the bill
// naming the patient.
class PendingSale : public InventoryDesign {
public:
    PendingSale();

protected:
    explicit PendingSale(InventoryKind kind) : InventoryDesign(std::move(kind)) {}

public:
    void adjust(DataForm::Options& o) const override;
    frame::Cell header(const HeaderCells& c) const override;
    void declare(const InventoryParts& parts) const override;
    Parties parties() const override { return Parties::CashPartyOnly; }
    PartyFigure partyFigure() const override { return PartyFigure::None; }
    Customer customer() const override { return Customer::Patient; }
    bool customerAfterParty() const override { return true; }
    qint64 partyAtNew() const override { return cashPartyId(); }
    bool acceptsShortStock(const QString& product, QWidget* window) const override;
    // Nothing taken from stock, so nothing to give back while editing.
    bool storedStockTakenBack() const override { return false; }
    bool amountTyped() const override;
    bool addsLineOnEnter(const QString& box) const override;
    bool clearsLineOnClose() const override { return true; }
    PartyTitle partyTitle() const override { return PartyTitle::PatientOfCashParty; }
    // A shortage the save finds is refused with the line entry's own words.
    void complete(InventoryDocument& d) const override;
};

// The pending sale invoice: the products handed out to a patient, held as a "PENDING" document
// of the workstation's cash party until the net cash sale counter takes them into a sale. It
// moves no stock and posts nothing.
class frm_SalesPending : public InventoryDocumentForm, public InvoiceFigures {
    Q_OBJECT
public:
    explicit frm_SalesPending(QWidget* parent = nullptr);
};

// The pending sale invoice as a kind of inventory document.
InventoryKind PendingSaleKind();

} // namespace inventory_posting
